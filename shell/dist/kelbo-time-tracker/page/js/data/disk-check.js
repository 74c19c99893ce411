// In the desktop program, local storage may take a write that never reaches the disk (a full disk, a
// folder it cannot write to) and read it back for the rest of the session. The program reads the
// stored value from its database and compares it with what the page stored.

// Resolves true when the text stored under `key` is on the disk or nobody can look; false when the
// program found something else there; null when the program left the question to a later write's.
async function storedOnDisk(key, text) {
  const shell = globalThis.__SHELL_INTERNALS__;
  if (!shell) return true;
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
