// Starts the game in the page: its command line from the address, the data folder kept in the
// browser's IndexedDB, a loading bar until the game runs.
(function () {
    'use strict';

    const GAME = 'fishbone-run';
    // Mounted and filled from IndexedDB before the game reads its profile.
    const DATA_FOLDER = '/profile';

    const loading = document.getElementById('loading');
    const fill = document.getElementById('fill');
    const bar = document.getElementById('bar');
    const statusLine = document.getElementById('status');
    const storageLine = document.getElementById('storage');
    const canvas = document.getElementById('canvas');

    // What the page knows of the game, for people at the console and for the page's tests.
    const state = (window.fishbone = {
        status: 'loading', // loading, running, exited, failed
        exitCode: null,
        storage: 'stored', // stored, storing, failed: the data folder's copy in IndexedDB
        storageError: '',
        output: [],
        args: [],
    });

    const query = window.fishboneOptions.fromQuery(location.search);
    for (const reason of query.ignored)
        console.warn('fishbone-run: left out of the command line: ' + reason);
    state.args = query.args.concat(['--data-dir', DATA_FOLDER]);

    // Bytes loaded and expected, per download; the bar shows them all together.
    const downloads = {};
    function progress(name, loaded, total) {
        downloads[name] = { loaded, total: Math.max(total, loaded) };
        let sum = 0;
        let all = 0;
        for (const d of Object.values(downloads)) {
            sum += d.loaded;
            all += d.total;
        }
        const percent = all > 0 ? Math.floor((100 * sum) / all) : 0;
        fill.style.width = percent + '%';
        bar.setAttribute('aria-valuenow', String(percent));
        // At 100 % the browser still compiles the wasm, which can take a while on a phone.
        statusLine.textContent = percent < 100 ? 'Loading the game… ' + percent + ' %' : 'Starting the game…';
    }

    function fail(message) {
        if (state.status === 'failed')
            return;
        state.status = 'failed';
        console.error('fishbone-run: ' + message);
        loading.hidden = false;
        loading.classList.add('failed');
        statusLine.textContent = message;
        const again = document.getElementById('again');
        again.textContent = 'Try again';
        again.hidden = false;
    }

    function keepLine(line) {
        state.output.push(line);
        if (state.output.length > 2000)
            state.output.splice(0, 1000);
    }

    // The wasm is fetched here rather than by the game's script so that its bytes can move the bar.
    async function fetchWithProgress(url, name) {
        const response = await fetch(url);
        if (!response.ok)
            throw new Error(url + ': ' + response.status + ' ' + response.statusText);
        const total = Number(response.headers.get('Content-Length')) || 0;
        if (!response.body || !total) {
            const bytes = await response.arrayBuffer();
            progress(name, bytes.byteLength, bytes.byteLength);
            return bytes;
        }
        const reader = response.body.getReader();
        const chunks = [];
        let loaded = 0;
        for (;;) {
            const { done, value } = await reader.read();
            if (done)
                break;
            chunks.push(value);
            loaded += value.length;
            progress(name, loaded, total);
        }
        const bytes = new Uint8Array(loaded);
        let at = 0;
        for (const chunk of chunks) {
            bytes.set(chunk, at);
            at += chunk.length;
        }
        return bytes.buffer;
    }

    function storageChanged(storage, error) {
        state.storage = storage;
        state.storageError = error;
        storageLine.classList.toggle('failed', storage === 'failed');
        if (storage === 'failed')
            storageLine.textContent = 'Your progress could not be saved in this browser (' + error +
                '). It is kept until you close the page; the next save tries again.';
        else if (storage === 'stored')
            storageLine.textContent = 'Your progress is kept in this browser.';
    }

    // Leaving while the profile is being stored would lose the last save.
    window.addEventListener('beforeunload', (event) => {
        if (state.storage === 'storing') {
            event.preventDefault();
            event.returnValue = '';
        }
    });

    function ended(code) {
        if (state.status === 'exited')
            return;
        state.exitCode = code;
        state.status = 'exited';
        loading.hidden = false;
        // The game's last error says why it stopped.
        const errors = state.output.filter((line) => /^(fishbone-run: |\[error\] )/.test(line));
        const why = errors.length ? ' ' + errors[errors.length - 1] : '';
        statusLine.textContent = code === 0 ? 'The game has closed.' : 'The game stopped (exit status ' + code + ').' + why;
        loading.classList.add('ended');
        const again = document.getElementById('again');
        again.textContent = code === 0 ? 'Play again' : 'Try again';
        again.hidden = false;
    }

    window.Module = {
        arguments: state.args,
        canvas,
        print(text) {
            keepLine(text);
            console.log(text);
        },
        printErr(text) {
            keepLine(text);
            console.warn(text);
        },
        instantiateWasm(imports, receive) {
            fetchWithProgress(GAME + '.wasm', 'wasm')
                .then((bytes) => WebAssembly.instantiate(bytes, imports))
                .then((result) => receive(result.instance, result.module))
                .catch((error) => fail('The game could not be loaded: ' + error.message));
            return {};
        },
        // The packaged data files report their download here.
        setStatus(text) {
            const match = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
            if (match)
                progress('data', Number(match[1]), Number(match[2]));
        },
        preRun: [
            function mountProfile() {
                const FS = Module.FS;
                FS.mkdir(DATA_FOLDER);
                FS.mount(FS.filesystems.IDBFS, {}, DATA_FOLDER);
                Module.addRunDependency('profile');
                statusLine.textContent = 'Opening your profile…';
                FS.syncfs(true, (error) => {
                    // Without IndexedDB (a private window, storage turned off) the game still plays,
                    // with a profile that lasts as long as the page.
                    if (error) {
                        console.warn('fishbone-run: could not read the profile kept in this browser:', error);
                        storageChanged('failed', String(error.message || error.name || error));
                    }
                    Module.removeRunDependency('profile');
                });
            },
        ],
        onRuntimeInitialized() {
            state.status = 'running';
            loading.hidden = true;
            canvas.focus();
        },
        onExit: ended,
        // Main's own return passes here too: 0 once the game's frames are set going, another status when
        // it could not start (a bad address: ?seed=abc), which onExit is not told of.
        quit(code, toThrow) {
            if (code !== 0)
                ended(code);
            throw toThrow;
        },
        onAbort(what) {
            fail('The game stopped on an error: ' + what);
        },
        onFolderStore: storageChanged,
    };

    window.addEventListener('error', (event) => {
        if (state.status === 'loading')
            fail('The game could not be started: ' + event.message);
    });

    const script = document.createElement('script');
    script.src = GAME + '.js';
    script.onerror = () => fail('The game could not be loaded: ' + GAME + '.js is missing');
    document.body.appendChild(script);
})();
