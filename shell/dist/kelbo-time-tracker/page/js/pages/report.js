function reportHTML() {
  return '';
}

function bindReport() {}
