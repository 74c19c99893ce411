// In the desktop program, local storage may take a write that never reaches the disk (a full disk, a
// folder it cannot write to) and read it back for the rest of the session. The program reads the
// stored value from its database and compares it with what the page stored.

// The engine commits a write about half a second after it was made. Hashing a large document waits
// until then, out of the moment of the change, and is left out for a write that a later one replaced.
const DISK_CHECK_DELAY = 400;

// Resolves true when the text stored under `key` is on the disk or nobody can look; false when the
// program found something else there; null when a later write took the question over.
async function storedOnDisk(key, text, isLatest) {
  const shell = globalThis.__SHELL_INTERNALS__;
  if (!shell) return true;
  await new Promise((resolve) => setTimeout(resolve, DISK_CHECK_DELAY));
  if (!isLatest()) return null;
  try {
    const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
    const sha256 = [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
    const answer = await shell.invoke('check_stored_item', { key, sha256 });
    return answer.stored;
  } catch {
    // no answer: nothing is known beyond what the store said
    return true;
  }
}
