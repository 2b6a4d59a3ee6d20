// Reads words, one per line, on standard input and writes 'word TAB syllables'
// for each: pinyin-pro's toneless pinyin, "v" for u-umlaut, syllables
// separated by blanks. Run by regenerate.py; the build never runs it.
import { createInterface } from 'node:readline';
import { pinyin } from 'pinyin-pro';

const options = { toneType: 'none', v: true, type: 'array' };
const lines = createInterface({ input: process.stdin, crlfDelay: Infinity });
const out = [];
for await (const line of lines) {
  const word = line.trim();
  if (word) out.push(`${word}\t${pinyin(word, options).join(' ')}`);
}
process.stdout.write(out.join('\n') + '\n');
