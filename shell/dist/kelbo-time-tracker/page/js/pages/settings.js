function pSettings() {
  return '';
}
