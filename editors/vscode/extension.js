// The client of every generated VS Code extension: it starts xlatsrc-lsp for
// the languages its package.json declares, or says once how to get it. The
// grammars colour the native words whether or not the server is there.
// Bundled with vscode-languageclient into dist/extension.js by esbuild.
import fs from 'node:fs';
import path from 'node:path';
import * as vscode from 'vscode';
import { LanguageClient, TransportKind } from 'vscode-languageclient/node';

const SERVER = 'xlatsrc-lsp';

// The executable `name` names: a path (relative to `base`) when it has a
// directory part, else the first match on PATH (with PATHEXT on Windows);
// null when there is no such executable.
export function findProgram(name, base, env = process.env, platform = process.platform) {
  const windows = platform === 'win32';
  const endings = windows ? ['', ...(env.PATHEXT || '.EXE;.CMD;.BAT').split(';').filter(Boolean)] : [''];
  const usable = file => {
    try {
      if (!fs.statSync(file).isFile()) return false;
      if (!windows) fs.accessSync(file, fs.constants.X_OK);
      return true;
    } catch {
      return false;
    }
  };
  const candidates = /[\\/]/.test(name)
    ? [path.resolve(base, name)]
    : (env.PATH || env.Path || '').split(path.delimiter).filter(Boolean).map(dir => path.join(dir, name));
  for (const candidate of candidates)
    for (const ending of endings)
      if (usable(candidate + ending)) return candidate + ending;
  return null;
}

// What the settings ask for: {command, args, definition} with the paths
// resolved against the first workspace folder, or {missing: message}.
export function serverSettings(config, base, env = process.env, platform = process.platform) {
  const configured = (config.get('lsp.path') || '').trim();
  const command = findProgram(configured || SERVER, base, env, platform);
  if (!command) {
    const where = configured ? `at "${configured}" (the setting xlatsrc.lsp.path)` : 'on PATH';
    return {
      missing: `${SERVER} was not found ${where}, so diagnostics and completion in the native words are off ` +
        '(the words are still coloured). Install xlatsrc, which brings xlatsrc-lsp, and clangd, or name ' +
        'the program in the setting xlatsrc.lsp.path.',
    };
  }
  const clangd = (config.get('clangd.path') || '').trim();
  const definition = (config.get('definition') || '').trim();
  return {
    command,
    args: clangd ? ['--clangd', /[\\/]/.test(clangd) ? path.resolve(base, clangd) : clangd] : [],
    definition: definition ? path.resolve(base, definition) : undefined,
  };
}

function workspaceBase() {
  const folder = (vscode.workspace.workspaceFolders || []).find(f => f.uri.scheme === 'file');
  return folder ? folder.uri.fsPath : process.cwd();
}

let client = null;

async function start(context) {
  const manifest = context.extension.packageJSON;
  const settings = serverSettings(vscode.workspace.getConfiguration('xlatsrc'), workspaceBase());
  if (settings.missing) {
    // Not awaited: the extension is active while the message waits for the user.
    vscode.window.showWarningMessage(settings.missing, 'Open Settings').then(choice => {
      if (choice) vscode.commands.executeCommand('workbench.action.openSettings', 'xlatsrc.lsp.path');
    });
    return;
  }
  const languages = manifest.contributes.languages.map(language => language.id);
  client = new LanguageClient(manifest.name, manifest.displayName,
    { command: settings.command, args: settings.args, transport: TransportKind.stdio },
    {
      documentSelector: languages.map(language => ({ scheme: 'file', language })),
      initializationOptions: settings.definition ? { definition: settings.definition } : {},
    });
  try {
    await client.start();
  } catch {
    // The client has told the user why; the grammars go on colouring.
  }
}

async function stop() {
  const running = client;
  client = null;
  try {
    if (running) await running.stop();
  } catch {
    // A server that never started or has gone has nothing left to stop.
  }
}

export async function activate(context) {
  // One restart at a time, however quickly the settings change.
  let restarts = Promise.resolve();
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration(change => {
    if (!change.affectsConfiguration('xlatsrc')) return;
    restarts = restarts.then(stop).then(() => start(context));
  }));
  await start(context);
}

export function deactivate() {
  return stop();
}
