// In the desktop program, local storage may take a write that never reaches the disk (a full disk, a
// folder it cannot write to) and read it back for the rest of the session. The program reads the
// stored value from its database and compares it with what the page stored.

// The engine commits writes to its database about this long after they were made: the first
// question after a quiet spell waits that long, so that the program's first read can find it.
const STORE_COMMIT_MS = Number('@@STORE_COMMIT_MS@@');

// One question at a time, about the latest write. Later writes never push a question back: the next
// one goes out as soon as the previous answer is in, so that continuous editing on a full disk is told
// within two questions.
const diskWatch = { waiting: null, asking: false, timer: null };

// Has the program asked whether the document that `digestOf()` names (a promise of its SHA-256) is
// stored under `key`. `onAnswer(stored)` hears true (on the disk, or replaced there by a later
// write), false (not on the disk in time) or null (no answer: nothing is known); a question still
// waiting when a later one comes is left unasked and unanswered.
function watchDisk(shell, key, digestOf, onAnswer) {
  diskWatch.waiting = { key, digestOf, onAnswer };
  if (diskWatch.asking || diskWatch.timer !== null) return;
  diskWatch.timer = setTimeout(() => {
    diskWatch.timer = null;
    askAboutWaitingWrite(shell);
  }, STORE_COMMIT_MS);
}

async function askAboutWaitingWrite(shell) {
  const asked = diskWatch.waiting;
  diskWatch.waiting = null;
  diskWatch.asking = true;
  const stored = await storedOnDisk(shell, asked.key, asked.digestOf);
  diskWatch.asking = false;
  asked.onAnswer(stored);
  if (diskWatch.waiting) askAboutWaitingWrite(shell);
}

// The program's answer: true, false, or null when there is none (the command refused or failed, the
// text could not be hashed).
async function storedOnDisk(shell, key, digestOf) {
  try {
    const answer = await shell.invoke('check_stored_item', { key, sha256: await digestOf() });
    return answer && typeof answer.stored === 'boolean' ? answer.stored : null;
  } catch {
    return null;
  }
}

// SHA-256 of the UTF-8 form of `text`, in lowercase hex: how the program names a stored document,
// by its text without the spaces around it.
async function sha256Hex(text) {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}
