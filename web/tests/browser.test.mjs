// The built page in headless Chromium, as a pupil uses it: type a native
// program and see it translated, compile it and find the error at their
// word, fix it, run it with input, stop a program that loops forever, open
// a shared link and type input while the program runs, and compile on a
// later visit with no server at all.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import puppeteer from 'puppeteer-core';

import { examples, fresh_dir, site_dir } from './support.mjs';

const compile_timeout = 180000;

// A static server for the site on 127.0.0.1, as the README serves it.
async function serve(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, '0'],
                       {stdio: ['ignore', 'pipe', 'ignore']});
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = / port (\d+)/.exec(seen);
      if (match) resolve(Number(match[1]));
    });
    server.on('exit', () => reject(new Error(`the server ended: ${seen}`)));
  });
  let running = true;
  server.on('exit', () => { running = false; });
  // Stops the server by its process id, once.
  const stop = () => {
    if (running) process.kill(server.pid, 'SIGTERM');
    running = false;
  };
  return {stop, url: `http://127.0.0.1:${port}/`};
}

async function open_page(browser, url, {cache = true} = {}) {
  const page = await browser.newPage();
  await page.setCacheEnabled(cache);
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="yes"]', {timeout: 30000});
  return page;
}

async function type_program(page, lines) {
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
}

const text_of = (page, selector) => page.$eval(selector, (element) => element.textContent);

async function compile(page) {
  const before = await page.$eval('body', (body) => Number(body.dataset.compiled ?? 0));
  await page.click('#compile');
  await page.waitForFunction((n) => Number(document.body.dataset.compiled ?? 0) > n, {timeout: compile_timeout},
                             before);
}

async function run(page, input = '') {
  await page.$eval('#input', (element, value) => { element.value = value; }, input);
  await page.$eval('body', (body) => { delete body.dataset.finished; });
  await page.click('#run');
}

const wrong = [
  '#включить <stdio.h>',
  'цел главная(пусто) {',
  'цел х = 0;',
  'вводф("%d", &х);',
  'печатьф("квадрат: %d\\n", у * х);',
  'вернуть 0;',
  '}',
];
const fixed = wrong.map((line) => line.replace('у * х', 'х * х'));
const endless = ['#включить <stdio.h>', 'цел главная(пусто) {', 'пока (1) печатьф("ещё\\n");', '}'];

test('a pupil writes, compiles, runs, stops and shares a program', {timeout: 600000}, async () => {
  const {stop, url} = await serve(site_dir);
  const chromium = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(fresh_dir(), 'profile')}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, args, headless: true});
  try {
    const page = await open_page(browser, url);
    await page.select('#language', 'ru');
    await page.waitForFunction(() => document.getElementById('translation').textContent.includes('int main('));

    await type_program(page, wrong);
    await page.waitForFunction(() => document.getElementById('translation').textContent.includes('scanf("%d", &'));
    assert.match(await text_of(page, '#translation'), /^#include <stdio.h>\nint main\(void\) \{\n/);

    await compile(page);
    const messages = await text_of(page, '#messages');
    const column = new TextEncoder().encode('печатьф("квадрат: %d\\n", ').length + 1;
    assert.ok(messages.includes(`program.c:5:${column}: error: use of undeclared identifier 'у'`), messages);
    assert.equal(await text_of(page, '.cm-lintRange-error'), 'у');
    const marked_line = await page.$eval('.cm-lintRange-error', (element) => element.closest('.cm-line').textContent);
    assert.equal(marked_line, wrong[4]);

    await type_program(page, fixed);
    await compile(page);
    assert.equal(await text_of(page, '#messages'), '');
    await run(page, '7\n');
    await page.waitForSelector('body[data-finished]');
    assert.equal(await text_of(page, '#output'), 'квадрат: 49\n');

    // As C++, with a word that C does not have.
    await page.select('#dialect', 'cpp');
    await type_program(page, fixed.map((line) => line.replace('цел х = 0;', 'цел х = нулевойУказатель == нулевойУказатель;')));
    await compile(page);
    assert.equal(await text_of(page, '#messages'), '');
    await run(page, '8\n');
    await page.waitForSelector('body[data-finished]');
    assert.equal(await text_of(page, '#output'), 'квадрат: 64\n');
    await page.select('#dialect', 'c');

    await type_program(page, endless);
    await compile(page);
    await run(page);
    await page.waitForFunction(() => document.getElementById('output').textContent.split('ещё').length > 50);
    await page.click('#stop');
    assert.equal(await text_of(page, '#status'), 'Остановлено.');
    const output = await text_of(page, '#output');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await text_of(page, '#output'), output, 'no output after Stop');

    await type_program(page, fixed);
    await page.click('#share');
    const shared = await page.evaluate(() => location.href);
    assert.match(shared, /#lang=ru&dialect=c&code=/);
    const visit = await open_page(browser, shared);
    const lines = await visit.$$eval('.cm-line', (all) => all.map((line) => line.textContent));
    assert.equal(lines.join('\n'), `${fixed.join('\n')}\n`);

    // Served through the service worker, the page shares memory with the
    // program's worker: the program waits for what the pupil types.
    assert.ok(await visit.evaluate(() => self.crossOriginIsolated));
    await compile(visit);
    await run(visit);
    await visit.waitForSelector('body[data-waiting="yes"]');
    await visit.type('#input', '6');
    await visit.keyboard.press('Enter');
    await visit.waitForSelector('body[data-finished]');
    assert.equal(await text_of(visit, '#output'), '6\nквадрат: 36\n');
    await visit.close();

    // The examples of three other scripts, as their packs load them, print
    // what the examples' expected outputs hold.
    for (const lang of ['ja', 'ar', 'hi']) {
      await page.select('#language', lang);
      await page.waitForFunction((l) => document.documentElement.lang === l, {}, lang);
      await compile(page);
      await run(page);
      await page.waitForSelector('body[data-finished]');
      const example = examples().find((e) => e.lang === lang).file;
      assert.equal(await text_of(page, '#output'), fs.readFileSync(example.replace(/\.c$/, '.out'), 'utf8'), lang);
    }
    await page.select('#language', 'ru');
    await page.waitForFunction(() => document.documentElement.lang === 'ru');

    // A teacher's own definition file, loaded from disk.
    const teacher = path.join(fresh_dir(), 'class.def');
    fs.writeFileSync(teacher, '\ufeffxlatsrc definitions: a class\n\nскажи\nprintf\nглавная\nmain\n');
    await (await page.$('#definition-file')).uploadFile(teacher);
    await page.waitForFunction(() => document.getElementById('translation').textContent.includes('цел main(пусто)'));
    await type_program(page, ['int главная(void) {', 'скажи("привет");', '}']);
    await page.waitForFunction(() => document.getElementById('translation').textContent.includes('printf("привет")'));
    assert.deepEqual(await page.$$eval('.w-function', (all) => all.map((e) => e.textContent)), ['скажи']);

    // No server at all, nor the browser's HTTP cache: the service worker
    // has the page and the compiler.
    stop();
    const offline = await open_page(browser, url, {cache: false});
    assert.ok(await offline.evaluate(() => navigator.serviceWorker.controller !== null));
    await type_program(offline, fixed);
    await compile(offline);
    await run(offline, '5\n');
    await offline.waitForSelector('body[data-finished]');
    assert.equal(await text_of(offline, '#output'), 'квадрат: 25\n');
  } finally {
    await browser.close();
    stop();
  }
});
