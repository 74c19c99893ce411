function pEntries() {
  return '';
}
