function pReport() {
  return '';
}
