// Loads page script files, as they go into the page, into a node `vm` context with a controlled
// clock, timers and local storage, so that pure rules are tested without a browser.
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { buildSetting } from './build-settings.mjs';

process.env.TZ = 'Europe/Berlin';

const JS = path.resolve(import.meta.dirname, '../kelbo-time-tracker/page/js');

// A Date whose "now" is the test's clock; everything else is the real Date in Berlin time.
function clockedDate(clock) {
  return class extends Date {
    constructor(...args) {
      super(...(args.length ? args : [clock.now]));
    }
    static now() {
      return clock.now;
    }
  };
}

export function memoryStorage(initial = {}) {
  const items = new Map(Object.entries(initial));
  return {
    items,
    failWrites: false,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem(key, value) {
      if (this.failWrites) throw new Error('QuotaExceededError');
      items.set(key, String(value));
    },
  };
}

/**
 * Runs the named files (relative to the page's js folder) in one context. Returns the context
 * (`run(code)` evaluates in it), the clock (`advance(ms)` fires due timers), storage, and what the store
 * reported through its hook (`storeProblems()`, in order: 'write', 'unreadable' or null when it works
 * again). `globals` adds stand-ins for what the files use of the browser.
 */
export function loadPage(files, { at = '2026-03-05T10:00:00', storage = memoryStorage(), globals = {} } = {}) {
  const clock = { now: new Date(at).getTime() };
  const timers = new Map();
  let nextTimer = 1;
  const storeProblems = [];
  const sandbox = {
    Date: clockedDate(clock),
    localStorage: storage,
    recordStoreProblem: (problem) => storeProblems.push(problem),
    setTimeout: (fn, ms = 0) => {
      timers.set(nextTimer, { at: clock.now + ms, fn });
      return nextTimer++;
    },
    clearTimeout: (id) => timers.delete(id),
    TextEncoder,
    TextDecoder,
    ...globals,
  };
  const context = vm.createContext(sandbox);
  for (const file of files) {
    // Filled in from the build settings as the build fills them in.
    const source = fs.readFileSync(path.join(JS, file), 'utf8').replace(/@@([A-Z_]+)@@/g, (marker, name) => buildSetting('KELBO_' + name));
    vm.runInContext(source, context, { filename: file });
  }
  // Set as the interface sets it at start-up.
  if (vm.runInContext("typeof onStoreProblem !== 'undefined'", context)) vm.runInContext('onStoreProblem = recordStoreProblem', context);

  return {
    run: (code) => vm.runInContext(code, context),
    storage,
    storeProblems: () => storeProblems,
    clock: {
      set: (time) => {
        clock.now = new Date(time).getTime();
      },
      advance(ms) {
        const end = clock.now + ms;
        for (;;) {
          const due = [...timers].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
          if (!due) break;
          timers.delete(due[0]);
          clock.now = due[1].at;
          due[1].fn();
        }
        clock.now = end;
      },
    },
  };
}

export const DATA_CORE = ['data/state.js', 'data/disk-check.js', 'data/stored-form.js', 'data/storage.js', 'data/calc.js', 'data/format.js', 'data/money.js'];
