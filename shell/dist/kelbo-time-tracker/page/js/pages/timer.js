function pTimer() {
  return '';
}

function startTimer() {}

function stopTimer() {}
