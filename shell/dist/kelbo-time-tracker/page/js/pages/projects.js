function pProjects() {
  return '';
}
