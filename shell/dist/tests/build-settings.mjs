// The product's build-time settings (shell/host/settings.cmake), read as the build reads them, so
// that the tests take a value such as the storage key from the one place that sets it.
import fs from 'node:fs';
import path from 'node:path';

const SETTINGS = fs.readFileSync(path.resolve(import.meta.dirname, '../../host/settings.cmake'), 'utf8');

export function buildSetting(name) {
  const match = SETTINGS.match(new RegExp('^set\\(' + name + ' "([^"]*)"\\)$', 'm'));
  if (!match) throw new Error(name + ' is not set in settings.cmake');
  return match[1];
}

export const STORAGE_KEY = buildSetting('KELBO_STORAGE_KEY');
export const DOWNLOAD_EVENT = buildSetting('KELBO_DOWNLOAD_EVENT');
