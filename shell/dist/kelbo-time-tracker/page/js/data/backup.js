// The backup file's text: the whole state document as indented JSON, and the test that a text is one.

// The stored document's JSON, two spaces per level, without a final line feed.
function backupText() {
  return JSON.stringify(S, null, 2);
}

// A backup is any JSON object with the arrays `projects` and `entries`; null when the text is not one.
function readBackup(text) {
  let doc;
  try {
    doc = JSON.parse(text);
  } catch {
    return null;
  }
  return isObject(doc) && Array.isArray(doc.projects) && Array.isArray(doc.entries) ? doc : null;
}
