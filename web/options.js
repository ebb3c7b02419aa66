// The game's command line from the page's address: `?bot&seed=3` gives `--bot --seed 3`.
// Only the game's own options are passed on, each value as one argument of its own; file names stay
// inside the page's scratch folder, and the data folder is always the one kept in the browser.
(function (exports) {
    'use strict';

    const FLAGS = ['headless', 'bot', 'stats', 'uncapped'];
    const VALUES = ['frames', 'seconds', 'seed', 'scene', 'size', 'window'];
    const FILES = ['script', 'screenshot', 'dump', 'log'];
    const SCRATCH = '/tmp';
    // A plain name: a path could reach the data folder and overwrite the profile.
    const FILE_NAME = /^[A-Za-z0-9_-][A-Za-z0-9._-]{0,63}$/;
    const OFF = ['0', 'false', 'no', 'off'];

    // Returns {args, ignored}: the arguments in the address's order, and the reason each part left out was.
    function fromQuery(search) {
        const args = [];
        const ignored = [];
        const query = new URLSearchParams(search);
        for (const [key, value] of query) {
            if (FLAGS.includes(key)) {
                if (!OFF.includes(value.toLowerCase()))
                    args.push('--' + key);
            } else if (VALUES.includes(key) || FILES.includes(key)) {
                if (value === '') {
                    ignored.push(key + ': needs a value');
                } else if (FILES.includes(key)) {
                    if (FILE_NAME.test(value))
                        args.push('--' + key, SCRATCH + '/' + value);
                    else
                        ignored.push(key + ': a plain file name only, not ' + JSON.stringify(value));
                } else {
                    args.push('--' + key, value);
                }
            } else if (key === 'data-dir') {
                ignored.push('data-dir: the page keeps the profile in the browser');
            } else {
                ignored.push(key + ': not an option of the game');
            }
        }
        return { args, ignored };
    }

    exports.fromQuery = fromQuery;
    exports.scratchFolder = SCRATCH;
})(typeof module !== 'undefined' ? module.exports : (window.fishboneOptions = {}));
