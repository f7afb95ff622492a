// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the live results page in Debian's chromium, headless, while the test
// program LiveResultsDriver runs the window:
//   1. the page shows the vaulters, without sideways scrolling at phone size;
//   2. after a make in the window the new graded height shows within two seconds,
//      without a reload;
//   3. after the program stops, the page says plainly that it cannot be reached.
// With scripts off, the page still shows the standings. Exit 0: passed; 77: the
// browser or puppeteer-core is missing (npm ci in this folder).
//
// Usage: node live-results.test.mjs DRIVER [--screenshot FILE]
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
  console.error('usage: node live-results.test.mjs DRIVER [--screenshot FILE]');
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
const driver = spawn(driverPath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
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

  const page = await browser.newPage();
  await page.setViewport(Phone);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' && !/Failed to load resource|ERR_CONNECTION_REFUSED/.test(message.text()))
      problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(url, { waitUntil: 'load' });

  // 1. The vaulters, as text.
  const names = await page.$$eval('#overall td.name', (cells) => cells.map((c) => c.textContent));
  check(names.length === 8, `eight vaulters shown (${names.length})`);
  check(names.includes('Ed <b>Eder</b>'), 'a name with markup shows as text');
  check(names.includes("Flo O'Fay"), 'a name with a quote shows whole');
  const sideways = await page.evaluate(
    () => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  check(sideways <= 0, `no sideways scrolling at phone size (${sideways} px over)`);
  const shown = await page.$$eval('#overall thead th', (cells) =>
    cells.filter((c) => getComputedStyle(c).display !== 'none').map((c) => c.textContent));
  check(['Place', 'Name', 'Age', 'Cleared', 'Graded'].every((t) => shown.includes(t)),
        `place, name, age, cleared and graded shown on a phone (${shown.join(', ')})`);
  if (screenshotAt) {
    await page.screenshot({ path: screenshotAt });
    console.log(`Screenshot: ${screenshotAt}`);
  }

  // 2. A make in the window: the new graded height within two seconds, no reload.
  await page.evaluate(() => { window.notReloaded = true; });
  const row = 6; // Gus Gray, who has not cleared yet
  driver.stdin.write(`make ${row} 14-0\n`);
  const made = (await nextLine('MADE ')).split(' ');
  const graded = made.slice(2).join(' ');
  const started = Date.now();
  let seen = false;
  try {
    await page.waitForFunction(
      (text) => [...document.querySelectorAll('#overall tr')].some(
        (r) => r.querySelector('td.name')?.textContent === 'Gus Gray' &&
               r.querySelector('td.graded')?.textContent.startsWith(text)),
      { timeout: 2000, polling: 50 }, graded);
    seen = true;
  } catch {}
  const took = Date.now() - started;
  check(graded.length > 0, `the driver made a graded height (${graded})`);
  check(seen, `new graded height ${graded} shown within 2 s (${took} ms)`);
  check(await page.evaluate(() => window.notReloaded === true), 'without a reload');

  // With scripts off: the standings as of loading.
  const still = await browser.newPage();
  await still.setJavaScriptEnabled(false);
  await still.setViewport(Phone);
  await still.goto(url, { waitUntil: 'load' });
  const stillNames = await still.$$eval('#overall td.name', (cells) => cells.length);
  check(stillNames === 8, `with scripts off the standings still show (${stillNames} rows)`);
  await still.close();

  // 3. The program stops: the page says so.
  driver.stdin.write('quit\n');
  await driverExited;
  let told = false;
  try {
    await page.waitForFunction(() => {
      const message = document.getElementById('unreachable');
      return message && !message.hidden && getComputedStyle(message).display !== 'none' &&
             /cannot be reached/.test(message.textContent);
    }, { timeout: 6000, polling: 100 });
    told = true;
  } catch {}
  check(told, 'after the program stops the page says it cannot be reached');
  check(await page.$$eval('#overall td.name', (cells) => cells.length) === 8,
        'the last standings stay on the page');
  check(problems.length === 0, `no script or policy errors (${problems.join('; ')})`);
} catch (error) {
  check(false, String(error));
} finally {
  if (browser) await browser.close();
  driver.kill();
  rmSync(profile, { recursive: true, force: true });
}
console.log(failures.length === 0 ? 'Browser test passed' : `Browser test: ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
