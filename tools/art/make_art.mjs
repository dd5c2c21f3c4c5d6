// Builds the game's images and fonts into the resources folder.
//
//   node make_art.mjs --source REPO --resources DIR --work DIR
//
// Images come from assets/art/manifest.json: each is either one icon of a set ("icon") or one
// of our SVGs ("svg"), rendered with rsvg-convert; JPEGs go through pngtopnm and cjpeg. Our
// SVGs may hold <icon set="fluent|bootstrap|art" name="…" x y width height [fill] [recolor="#from=#to;…"]/>
// placeholders, replaced by the icon's drawing before rendering. Text in SVGs is set in the
// game's own fonts (a private fontconfig sees only them). Everything is read from the
// repository (assets/art/vendor/ holds what comes from npm, see vendor_npm.mjs) and from
// Debian packages, so the build needs no network.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

function parseArgs(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const key of ['source', 'resources', 'work']) {
    if (!out[key]) throw new Error(`missing --${key}`);
  }
  return out;
}

// ---------------------------------------------------------------- icons and placeholders

class Sources {
  constructor(source) {
    this.artDir = path.join(source, 'assets', 'art');
    this.fluent = null;
    this.counter = 0;
  }

  fluentSet() {
    this.fluent ??= JSON.parse(fs.readFileSync(path.join(this.artDir, 'vendor/fluent-emoji-flat.json'), 'utf8'));
    return this.fluent;
  }

  // { viewBox, body } of one drawing.
  drawing(set, name) {
    if (set === 'fluent') {
      const s = this.fluentSet();
      const icon = s.icons[name] ?? s.icons[s.aliases?.[name]?.parent];
      if (!icon) throw new Error(`no fluent emoji "${name}"`);
      return { viewBox: `0 0 ${icon.width ?? s.width ?? 16} ${icon.height ?? s.height ?? 16}`, body: icon.body };
    }
    if (set === 'bootstrap') {
      const file = path.join('/usr/share/bootstrap-icons/svg', `${name}.svg`);
      if (!fs.existsSync(file)) throw new Error(`no bootstrap icon "${name}" (is bootstrap-icons installed?)`);
      return rootAndBody(fs.readFileSync(file, 'utf8'));
    }
    if (set === 'art') return rootAndBody(this.expand(fs.readFileSync(path.join(this.artDir, `${name}.svg`), 'utf8')));
    throw new Error(`unknown icon set "${set}"`);
  }

  // The drawing as a nested <svg> placed in the box, with its ids made unique.
  place(attrs) {
    const { set, name, x = 0, y = 0, width, height, recolor, fill } = attrs;
    let { viewBox, body } = this.drawing(set, name);
    if (recolor) {
      for (const pair of recolor.split(';')) {
        const [from, to] = pair.split('=');
        body = body.replace(new RegExp(escapeRegExp(from.trim()), 'gi'), to.trim());
      }
    }
    const prefix = `i${++this.counter}-`;
    body = body
      .replace(/\bid="([^"]+)"/g, (_, id) => `id="${prefix}${id}"`)
      .replace(/url\(#([^)]+)\)/g, (_, id) => `url(#${prefix}${id})`)
      .replace(/(xlink:)?href="#([^"]+)"/g, (_, xl, id) => `${xl ?? ''}href="#${prefix}${id}"`);
    // The drawing keeps its own paint: nothing of the surroundings (a text outline) carries in.
    const paint = ` fill="${fill ?? 'black'}" stroke="none" opacity="1"`;
    return `<svg x="${x}" y="${y}" width="${width}" height="${height}" viewBox="${viewBox}"` +
      ` overflow="visible"><g${paint}>${body}</g></svg>`;
  }

  expand(svg) {
    const out = svg.replace(/<icon\b([^>]*?)\/>/g, (_, attrs) => this.place(attributes(attrs)));
    if (/<icon\b/.test(out)) throw new Error('an <icon> placeholder is not of the form <icon … />');
    return out;
  }
}

function escapeRegExp(s) { return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); }

function attributes(text) {
  const out = {};
  for (const m of text.matchAll(/([\w:-]+)="([^"]*)"/g)) out[m[1]] = m[2];
  return out;
}

function rootAndBody(svg) {
  const m = svg.match(/<svg\b([^>]*)>([\s\S]*)<\/svg>/);
  if (!m) throw new Error('not an SVG document');
  const root = attributes(m[1]);
  const viewBox = root.viewBox ?? `0 0 ${parseFloat(root.width)} ${parseFloat(root.height)}`;
  // Defaults the root sets for its drawing (bootstrap's fill="currentColor") go on a group.
  const fill = root.fill && root.fill !== 'currentColor' ? ` fill="${root.fill}"` : '';
  return { viewBox, body: fill ? `<g${fill}>${m[2]}</g>` : m[2] };
}

// ---------------------------------------------------------------- fonts

// Each font under the name the game opens, with its licence text beside it: from the vendored
// files, or a Debian package's font by its absolute path.
function installFonts(manifest, artDir, resources) {
  const dir = path.join(resources, 'fonts');
  fs.mkdirSync(dir, { recursive: true });
  for (const [target, font] of Object.entries(manifest.fonts)) {
    const from = path.isAbsolute(font.file) ? font.file : path.join(artDir, 'vendor', font.file);
    if (!fs.existsSync(from)) throw new Error(`font source missing: ${from}${font.debian ? ` (install ${font.debian})` : ''}`);
    fs.copyFileSync(from, path.join(dir, target));
    fs.copyFileSync(path.join(artDir, 'vendor/fonts', font.licenceFile), path.join(dir, font.licenceFile));
  }
}

function writeFontconfig(resources, work) {
  const conf = path.join(work, 'fonts.conf');
  fs.writeFileSync(conf, `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>${path.join(resources, 'fonts')}</dir>
  <cachedir>${path.join(work, 'fontconfig-cache')}</cachedir>
</fontconfig>
`);
  return conf;
}

// ---------------------------------------------------------------- images

function svgFor(entry, sources) {
  if (entry.icon) {
    const [set, name] = entry.icon.split(':');
    const [w, h] = entry.size;
    // A square drawing centred in the picture's box.
    const side = Math.min(w, h) * (entry.scale ?? 1);
    const icon = sources.place({ set, name, x: (w - side) / 2, y: (h - side) / 2, width: side, height: side,
      recolor: entry.recolor, fill: entry.fill });
    return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${w}"` +
      ` height="${h}" viewBox="0 0 ${w} ${h}">${icon}</svg>`;
  }
  return sources.expand(fs.readFileSync(path.join(sources.artDir, entry.svg), 'utf8'));
}

async function renderImage(name, entry, sources, resources, work, env) {
  const svgFile = path.join(work, 'svg', `${name}.svg`);
  fs.writeFileSync(svgFile, svgFor(entry, sources));
  const target = path.join(resources, 'images', name);
  const jpeg = /\.jpe?g(\.txt)?$/.test(name);
  const png = jpeg ? path.join(work, 'png', `${name}.png`) : target;
  const size = entry.size ? ['-w', String(entry.size[0]), '-h', String(entry.size[1])] : [];
  await run('rsvg-convert', [...size, '-o', png, svgFile], { env });
  if (jpeg) {
    const pnm = path.join(work, 'png', `${name}.ppm`);
    const { stdout } = await run('pngtopnm', ['-mix', '-background', '#000000', png],
      { encoding: 'buffer', maxBuffer: 1 << 28 });
    fs.writeFileSync(pnm, stdout);
    await run('cjpeg', ['-quality', String(entry.quality ?? 88), '-optimize', '-outfile', target, pnm]);
  }
}

async function inParallel(items, limit, fn) {
  let next = 0;
  const workers = Array.from({ length: Math.min(limit, items.length) }, async () => {
    while (next < items.length) {
      const item = items[next++];
      await fn(item);
    }
  });
  await Promise.all(workers);
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const manifest = JSON.parse(fs.readFileSync(path.join(args.source, 'assets/art/manifest.json'), 'utf8'));

  for (const dir of ['svg', 'png']) fs.mkdirSync(path.join(args.work, dir), { recursive: true });
  fs.mkdirSync(path.join(args.resources, 'images'), { recursive: true });
  installFonts(manifest, path.join(args.source, 'assets/art'), args.resources);
  const env = { ...process.env, FONTCONFIG_FILE: writeFontconfig(args.resources, args.work) };

  const sources = new Sources(args.source);
  const failures = [];
  await inParallel(Object.entries(manifest.images), os.cpus().length, async ([name, entry]) => {
    try {
      await renderImage(name, entry, sources, args.resources, args.work, env);
    } catch (e) {
      failures.push(`${name}: ${e.message.trim()}`);
    }
  });
  if (failures.length) throw new Error(`could not make:\n  ${failures.join('\n  ')}`);
  console.log(`art: ${Object.keys(manifest.images).length} images and ${Object.keys(manifest.fonts).length} fonts` +
    ` in ${args.resources}`);
}

main().catch((e) => {
  console.error(`art: ${e.message}`);
  process.exit(1);
});
