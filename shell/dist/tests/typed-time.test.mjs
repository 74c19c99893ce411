// Dates and times as typed into the entry dialog: the German forms, the stored forms, and what is
// refused before anything is stored.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadPage, DATA_CORE } from './page-source.mjs';
import { t } from './harness.mjs';

const page = loadPage([...DATA_CORE, 'data/typed-time.js']);
const period = (date, from, to) => JSON.parse(page.run(`JSON.stringify(typedPeriod(${JSON.stringify(date)}, ${JSON.stringify(from)}, ${JSON.stringify(to)}))`));

test('typed dates and times give the period, or none when they are not understood', () => {
  const cases = [
    // date, from, to → start, end (local time), or null
    ['03.11.2025', '09:30', '10:45', '2025-11-03T09:30:00', '2025-11-03T10:45:00'],
    ['3.11.25', '9:30', '1045', '2025-11-03T09:30:00', '2025-11-03T10:45:00'],
    ['03112025', '0930', '10:45', '2025-11-03T09:30:00', '2025-11-03T10:45:00'],
    ['031125', '930', '10:45', '2025-11-03T09:30:00', '2025-11-03T10:45:00'],
    ['2026-03-10', '09:30', '09:30', '2026-03-10T09:30:00', '2026-03-11T09:30:00'],
    [' 29.02.2028 ', ' 23:00 ', '01:00', '2028-02-29T23:00:00', '2028-03-01T01:00:00'],
    ['01.01.1970', '00:00', '00:01', '1970-01-01T00:00:00', '1970-01-01T00:01:00'],
    ['31.12.9999', '10:00', '11:00', '9999-12-31T10:00:00', '9999-12-31T11:00:00'],
    ['28.03.2026', '22:00', '22:00', '2026-03-28T22:00:00', '2026-03-29T22:00:00'],
    ['3.11', '09:00', '10:00', null],
    ['3.11.2', '09:00', '10:00', null],
    ['03.11.2025', '9.3', '10:00', null],
    ['03.11.2025', '9;30', '10:00', null],
    ['03.11.2025', '24', '10:00', null],
    ['31.12.1969', '09:00', '10:00', null],
    ['01.01.10000', '09:00', '10:00', null],
    ['10000-01-01', '09:00', '10:00', null],
    ['0099-05-01', '09:00', '10:00', null],
    ['1.5.0099', '09:00', '10:00', null],
    ['30.02.2026', '09:00', '10:00', null],
    ['29.02.2027', '09:00', '10:00', null],
    ['31.04.2026', '09:00', '10:00', null],
    ['00.01.2026', '09:00', '10:00', null],
    ['01.13.2026', '09:00', '10:00', null],
    ['1.1.202', '09:00', '10:00', null],
    ['2026-3-10x', '09:00', '10:00', null],
    ['03.11.2025', '24:00', '10:00', null],
    ['03.11.2025', '09:60', '10:00', null],
    ['03.11.2025', '09:30', '', null],
    ['', '09:30', '10:00', null],
  ];
  for (const [date, from, to, start, end] of cases) {
    const expected = start === null ? null : { start: t(start), end: t(end) };
    assert.deepEqual(period(date, from, to), expected, `${date} ${from}–${to}`);
  }
});

test('a date without a year is the nearest such day to today, the earlier one on a tie', () => {
  const cases = [
    // today, typed date → the day it means
    ['2027-01-02', '30.12.', '2026-12-30'],
    ['2026-12-30', '2.1.', '2027-01-02'],
    ['2026-12-20', '03.11.', '2026-11-03'],
    ['2026-03-05', '3.11.', '2025-11-03'],
    // 1 March 2027 and 1 March 2028 lie 183 days either side.
    ['2027-08-31', '1.3.', '2027-03-01'],
    // A leap day: the nearest one there is, also more than a year away.
    ['2025-06-01', '29.02.', '2024-02-29'],
    ['2026-03-05', '29.02.', '2028-02-29'],
  ];
  for (const [today, date, day] of cases) {
    page.clock.set(today + 'T12:00:00');
    const expected = { start: t(day + 'T09:30:00'), end: t(day + 'T09:45:00') };
    assert.deepEqual(period(date, '9.30', '9,45'), expected, `${date} on ${today}`);
  }
});
