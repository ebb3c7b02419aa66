// The page's address becomes the game's command line: node tests/web/options_test.js
'use strict';
const assert = require('assert');
const path = require('path');
const { fromQuery } = require(path.join(__dirname, '../../web/options.js'));

const cases = [
    ['?bot&seed=3', ['--bot', '--seed', '3'], 0],
    ['?headless&frames=3000&stats', ['--headless', '--frames', '3000', '--stats'], 0],
    ['?bot=0&stats=false&uncapped=1', ['--uncapped'], 0],
    // A value is one argument whatever it holds; the game's own parser judges it.
    ['?scene=a%20b%3B%20x', ['--scene', 'a b; x'], 0],
    ['?seed=--bot', ['--seed', '--bot'], 0],
    ['?seed=1&seed=2', ['--seed', '1', '--seed', '2'], 0],
    ['?size=720x1600', ['--size', '720x1600'], 0],
    ['?seed', [], 1],
    // Files live in the page's scratch folder, never in the data folder.
    ['?dump=shop.json', ['--dump', '/tmp/shop.json'], 0],
    ['?dump=../profile/save.bin', [], 1],
    ['?screenshot=/profile/save.bin', [], 1],
    ['?log=.hidden', [], 1],
    ['?script=a/b.txt', [], 1],
    ['?data-dir=/tmp', [], 1],
    ['?help&exec=rm', [], 2],
];
for (const [search, args, ignored] of cases) {
    const result = fromQuery(search);
    assert.deepStrictEqual(result.args, args, search);
    assert.strictEqual(result.ignored.length, ignored, search + ': ' + result.ignored.join('; '));
}
console.log(`${cases.length} addresses read as expected`);
