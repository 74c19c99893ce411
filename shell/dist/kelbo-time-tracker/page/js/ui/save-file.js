// Downloads of generated text files; where the file lands is the web view's business.

// The link's address must outlive the click until the web view has read the blob.
const REVOKE_DELAY = 2000;

function saveFile(name, content, mime) {
  const url = URL.createObjectURL(new Blob([content], { type: mime + ';charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), REVOKE_DELAY);
  toast('Datei geladen: ' + name, { kind: 'note' });
}
