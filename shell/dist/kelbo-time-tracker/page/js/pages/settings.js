function settingsHTML() {
  return '';
}

function bindSettings() {}
