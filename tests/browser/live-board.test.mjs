// SPDX-License-Identifier: GPL-3.0-or-later
// The live page as parents and the announcer use it, in Debian's chromium,
// headless, on a meet of 48 vaulters saved as "Spring Masters PV.meet":
//   1. the title and heading name the meet, then its day;
//   2. the name box leaves only the vaulters whose name holds what is typed;
//   3. with scripts off, each division's link leads to its table;
//   4. at 360 px wide no name is broken inside a word, and the record's face
//      tells O from 0;
//   5. /board at 1920 x 1080 shows "Up" and "On deck" at the top and at least 12
//      lines, and turns to the next page by itself.
// Exit 0: passed; 77: the browser or puppeteer-core is missing.
//
// Usage: node live-board.test.mjs DRIVER [--screenshot PREFIX]
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const [driverPath, ...rest] = process.argv.slice(2);
const screenshotAt = rest[0] === '--screenshot' ? rest[1] : null;
const Phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}

if (!driverPath) {
  console.error('usage: node live-board.test.mjs DRIVER [--screenshot PREFIX]');
  process.exit(2);
}
if (!existsSync(Chromium)) skip(`no browser at ${Chromium} (apt-get install chromium)`);
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  skip('puppeteer-core is not installed (npm ci in tests/browser)');
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}`);
  if (!ok) failures.push(what);
}

// The driver: its lines, one promise per expected prefix.
const driver = spawn(driverPath, ['--crowd', '40', '--meet', 'Spring Masters PV'],
                     { stdio: ['pipe', 'pipe', 'inherit'] });
const driverExited = new Promise((resolve) => driver.on('exit', resolve));
const lines = createInterface({ input: driver.stdout });
const waiting = [];
lines.on('line', (line) => {
  const index = waiting.findIndex((w) => line.startsWith(w.prefix));
  if (index >= 0) waiting.splice(index, 1)[0].resolve(line);
});
function nextLine(prefix, ms = 20000) {
  return new Promise((resolve, reject) => {
    const entry = { prefix, resolve };
    waiting.push(entry);
    setTimeout(() => reject(new Error(`no "${prefix}" from the driver in ${ms} ms`)), ms);
  });
}

const profile = mkdtempSync(join(tmpdir(), 'vaultrix-chromium-'));
let browser;
try {
  const port = Number((await nextLine('PORT ')).split(' ')[1]);
  const url = `http://127.0.0.1:${port}/`;
  browser = await puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`,
    ],
  });
  const problems = [];
  const watch = (page) => {
    page.on('console', (message) => {
      if (message.type() === 'error' && !/Failed to load resource/.test(message.text()))
        problems.push(message.text());
    });
    page.on('pageerror', (error) => problems.push(String(error)));
  };

  // 1 and 2: a parent's phone, 360 px wide.
  const page = await browser.newPage();
  watch(page);
  await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: 'load' });
  const title = await page.title();
  check(/^Spring Masters PV \u00b7 \d{1,2} \w+ \d{4}$/.test(title), `the title names the meet, then its day (${title})`);
  const heading = await page.$eval('h1', (h) => h.innerText.replace(/\s+/g, ' ').trim());
  check(/^Spring Masters PV \d{1,2} \w+ \d{4}$/.test(heading), `the heading names the meet, then its day (${heading})`);
  const total = await page.$$eval('#overall tbody tr', (rows) => rows.length);
  check(total === 48, `48 vaulters in the standings (${total})`);

  const visibleNames = () => page.$$eval('#overall tbody tr', (rows) =>
    rows.filter((r) => getComputedStyle(r).display !== 'none')
        .map((r) => r.querySelector('td.name').textContent));
  check(await page.$eval('#filter', (f) => f.offsetParent !== null), 'the name box shows with scripts on');
  await page.type('#filter', 'guinev');
  let shown = await visibleNames();
  check(shown.length === 5 && shown.every((n) => n.startsWith('Guinevere')),
        `typing "guinev" leaves the five Guineveres (${shown.length}: ${shown.slice(0, 6).join(', ')})`);
  const inDivisions = await page.$$eval('section.division tbody tr', (rows) =>
    rows.filter((r) => getComputedStyle(r).display !== 'none').length);
  check(inDivisions === 5, `the division tables follow the name box (${inDivisions})`);
  await page.click('#filter', { clickCount: 3 });
  await page.keyboard.type('GUS gray');
  shown = await visibleNames();
  check(shown.length === 1 && shown[0] === 'Gus Gray', `capitals do not count ("GUS gray": ${shown.join(', ')})`);
  await page.click('#filter', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  check((await visibleNames()).length === 48, 'an empty box shows everyone again');

  // 4. No word broken: every word of every name stands on one line.
  const broken = await page.evaluate(() => {
    const found = [];
    for (const cell of document.querySelectorAll('td.name')) {
      const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
      for (let text = walker.nextNode(); text; text = walker.nextNode()) {
        if (text.parentElement.closest('.unread')) continue;
        const value = text.textContent;
        let start = 0;
        for (const word of value.split(' ')) {
          if (word.length > 0) {
            const range = document.createRange();
            range.setStart(text, start);
            range.setEnd(text, start + word.length);
            const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
            if (tops.size > 1) found.push(word);
          }
          start += word.length + 1;
        }
      }
    }
    return found;
  });
  check(broken.length === 0, `no word of a name broken at 360 px (${broken.slice(0, 5).join(', ')})`);
  const record = await page.$eval('td.record', (cell) => {
    const style = getComputedStyle(cell);
    return { family: style.fontFamily, numeric: style.fontVariantNumeric };
  });
  check(/DejaVu Sans Mono/.test(record.family) && /slashed-zero/.test(record.numeric),
        `the record's face marks its zero (${record.family}; ${record.numeric})`);
  const sideways = await page.evaluate(
    () => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  check(sideways <= 0, `no sideways scrolling at 360 px (${sideways} px over)`);
  if (screenshotAt) await page.screenshot({ path: `${screenshotAt}-phone.png` });

  // 3. Scripts off: the links lead to the divisions.
  const still = await browser.newPage();
  await still.setJavaScriptEnabled(false);
  await still.setViewport({ width: 360, height: 740, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await still.goto(url, { waitUntil: 'load' });
  const links = await still.$$eval('nav.divisions a', (as) => as.map((a) => a.getAttribute('href')));
  check(links.length >= 8, `a link for each division (${links.join(' ')})`);
  check(await still.$eval('#find', (f) => f.hidden), 'without scripts the name box stays hidden');
  const target = links[Math.min(3, links.length - 1)];
  await still.click(`nav.divisions a[href="${target}"]`);
  await new Promise((resolve) => setTimeout(resolve, 300));
  const landed = await still.evaluate((id) => {
    const section = document.getElementById(id.slice(1));
    return { hash: location.hash, scrolled: Math.round(window.scrollY), height: window.innerHeight,
             top: section ? Math.round(section.getBoundingClientRect().top) : null,
             rows: section ? section.querySelectorAll('tbody tr').length : 0 };
  }, target);
  check(landed.hash === target && landed.scrolled > 0 && landed.top !== null &&
        landed.top >= 0 && landed.top < landed.height / 2 && landed.rows > 0,
        `without scripts ${target} leads to its table (${JSON.stringify(landed)})`);
  await still.close();

  // 5. The board on a projector.
  const board = await browser.newPage();
  watch(board);
  await board.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
  await board.goto(`${url}board`, { waitUntil: 'load' });
  const top = await board.evaluate(() => {
    const up = document.getElementById('upnext');
    const rect = up.getBoundingClientRect();
    return { text: up.innerText.replace(/\s+/g, ' '), top: rect.top, bottom: rect.bottom,
             table: document.querySelector('#live table').getBoundingClientRect().top };
  });
  check(/Up/.test(top.text) && /On deck/.test(top.text) && top.top < 120 && top.bottom <= top.table,
        `"Up" and "On deck" at the top (${JSON.stringify(top)})`);
  const onScreen = () => board.evaluate(() =>
    [...document.querySelectorAll('#live tbody tr')].filter((r) => {
      const rect = r.getBoundingClientRect();
      return getComputedStyle(r).display !== 'none' && rect.bottom <= window.innerHeight && rect.height > 0;
    }).map((r) => r.querySelector('td.name').textContent));
  const first = await onScreen();
  check(first.length >= 12, `at least 12 lines on the screen (${first.length})`);
  const hidden = await board.$$eval('#live tbody tr', (rows) =>
    rows.filter((r) => getComputedStyle(r).display === 'none').length);
  check(hidden > 0, `the rest waits for the next page (${hidden} lines)`);
  const size = await board.$eval('#live td.name', (cell) => parseFloat(getComputedStyle(cell).fontSize));
  check(size >= 32, `large type on the board (${size} px)`);
  if (screenshotAt) await board.screenshot({ path: `${screenshotAt}-board.png` });
  let turned = false;
  try {
    await board.waitForFunction((before) => {
      const now = [...document.querySelectorAll('#live tbody tr')]
        .filter((r) => getComputedStyle(r).display !== 'none')
        .map((r) => r.querySelector('td.name').textContent);
      return now.length > 0 && now[0] !== before;
    }, { timeout: 9000, polling: 200 }, first[0]);
    turned = true;
  } catch {}
  check(turned, 'the board turns to the next page by itself');
  const pageOf = await board.$eval('#pageof', (p) => p.textContent);
  check(/^Page 2 of \d+$/.test(pageOf), `it says which page (${pageOf})`);
  check(problems.length === 0, `no script or policy errors (${problems.join('; ')})`);

  driver.stdin.write('quit\n');
  await driverExited;
} catch (error) {
  check(false, String(error));
} finally {
  if (browser) await browser.close();
  driver.kill();
  rmSync(profile, { recursive: true, force: true });
}
console.log(failures.length === 0 ? 'Browser test passed' : `Browser test: ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
