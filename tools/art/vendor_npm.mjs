// Refreshes assets/art/vendor/ from the npm packages pinned in package.json: the fonts Debian
// does not package, their licence texts, and the Fluent Emoji drawings the art uses. The build
// reads only what this leaves in the repository, so it needs neither npm nor the network; run
// this (it does both) after changing a pinned version, a font or an icon the art names:
//
//   node tools/art/vendor_npm.mjs [--cache DIR]   (default: ~/.cache/tessaly/npm)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const artDir = path.join(repo, 'assets/art');
const vendor = path.join(artDir, 'vendor');

function cacheFolder(argv) {
  const given = argv.indexOf('--cache');
  if (given >= 0 && argv[given + 1]) return argv[given + 1];
  const base = process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache');
  return path.join(base, 'tessaly', 'npm');
}

// Installs the pinned packages into the cache unless every one is there at its version.
async function ensurePackages(cache) {
  const wanted = JSON.parse(fs.readFileSync(path.join(here, 'package.json'), 'utf8'));
  const installed = () =>
    Object.entries(wanted.dependencies).every(([name, version]) => {
      const file = path.join(cache, 'node_modules', name, 'package.json');
      return fs.existsSync(file) && JSON.parse(fs.readFileSync(file, 'utf8')).version === version;
    });
  if (installed()) return;
  fs.mkdirSync(cache, { recursive: true });
  fs.copyFileSync(path.join(here, 'package.json'), path.join(cache, 'package.json'));
  console.log(`vendor: installing the pinned packages into ${cache}`);
  await new Promise((resolve, reject) => {
    const npm = spawn('npm', ['install', '--no-package-lock', '--ignore-scripts', '--no-audit', '--no-fund',
      '--loglevel=error'], { cwd: cache, stdio: 'inherit' });
    npm.on('error', reject);
    npm.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`npm install failed (${code})`))));
  });
  if (!installed()) throw new Error('npm install did not bring the pinned versions');
}

// An OFL text: the package's own licence file, or the copyright line and the OFL body of
// another package's file (for a font whose package ships the licence elsewhere).
function licenceText(licence, cache) {
  const text = fs.readFileSync(path.join(cache, 'node_modules', licence.package, licence.file), 'utf8');
  if (!licence.copyright) return text;
  return `${licence.copyright}\n\n${text.slice(text.indexOf('This Font Software is licensed'))}`;
}

function vendorFonts(manifest, cache) {
  fs.mkdirSync(path.join(vendor, 'fonts'), { recursive: true });
  for (const font of Object.values(manifest.fonts)) {
    if (font.npm.package) {
      fs.copyFileSync(path.join(cache, 'node_modules', font.npm.package, font.npm.file), path.join(vendor, font.file));
    }
    fs.writeFileSync(path.join(vendor, 'fonts', font.licenceFile), licenceText(font.npm.licence, cache));
  }
}

// Every Fluent icon the manifest or an SVG names, with the aliases that lead to them.
function fluentNames(manifest) {
  const names = new Set();
  for (const entry of Object.values(manifest.images)) {
    if (entry.icon?.startsWith('fluent:')) names.add(entry.icon.slice('fluent:'.length));
  }
  for (const file of fs.readdirSync(artDir).filter((f) => f.endsWith('.svg'))) {
    for (const [, attrs] of fs.readFileSync(path.join(artDir, file), 'utf8').matchAll(/<icon\b([^>]*?)\/>/g)) {
      const set = attrs.match(/\bset="([^"]*)"/)?.[1];
      const name = attrs.match(/\bname="([^"]*)"/)?.[1];
      if (set === 'fluent' && name) names.add(name);
    }
  }
  return [...names].sort();
}

function vendorFluent(manifest, cache) {
  const packageDir = path.join(cache, 'node_modules/@iconify-json/fluent-emoji-flat');
  const set = JSON.parse(fs.readFileSync(path.join(packageDir, 'icons.json'), 'utf8'));
  const version = JSON.parse(fs.readFileSync(path.join(packageDir, 'package.json'), 'utf8')).version;
  const out = { prefix: set.prefix, info: set.info, version, width: set.width, height: set.height, icons: {}, aliases: {} };
  for (const name of fluentNames(manifest)) {
    const parent = set.icons[name] ? name : set.aliases?.[name]?.parent;
    if (!parent || !set.icons[parent]) throw new Error(`no fluent emoji "${name}"`);
    out.icons[parent] = set.icons[parent];
    if (parent !== name) out.aliases[name] = set.aliases[name];
  }
  fs.writeFileSync(path.join(vendor, 'fluent-emoji-flat.json'), `${JSON.stringify(out, null, 1)}\n`);
  return Object.keys(out.icons).length;
}

async function main() {
  const cache = cacheFolder(process.argv.slice(2));
  const manifest = JSON.parse(fs.readFileSync(path.join(artDir, 'manifest.json'), 'utf8'));
  await ensurePackages(cache);
  vendorFonts(manifest, cache);
  const icons = vendorFluent(manifest, cache);
  console.log(`vendor: ${Object.keys(manifest.fonts).length} fonts' files and licences, ${icons} Fluent icons in ${vendor}`);
}

main().catch((e) => {
  console.error(`vendor: ${e.message}`);
  process.exit(1);
});
