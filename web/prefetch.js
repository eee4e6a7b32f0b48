// prefetch.js - the program's worker made, and the page's three
// WebAssembly modules fetched and compiled, as the page is parsed: the
// modules that use them load one import after another, and these need none
// of them. A classic script. run.js takes what it began, once
// (prefetched.take()), and compiles the same way at a later start
// (prefetched.compile(name)).
{
    /**
     * One of the site's WebAssembly modules, compiled as it downloads where
     * the server names its type (application/wasm), else once it has come;
     * for a failed fetch, the file and its HTTP status instead.
     * @param {string} name
     * @returns {Promise<{ module: WebAssembly.Module } | { file: string, status: string }>}
     */
    const compile = async name => {
        const response = await fetch(name);
        if (!response.ok)
            return { file: name, status: `${response.status} ${response.statusText}`.trim() };
        if (typeof WebAssembly.compileStreaming === 'function' &&
            response.headers.get('content-type')?.startsWith('application/wasm'))
            return { module: await WebAssembly.compileStreaming(response) };
        return { module: await WebAssembly.compile(await response.arrayBuffer()) };
    };
    const worker = new Worker('worker.js', { type: 'module' });
    const begun = {
        worker,
        failed: /** @type {string | null} */ (null),   // the worker's error, before run.js listens
        compiles: new Map(['gauss-jordan.wasm', 'pack.wasm', 'check.wasm'].map(name => {
            const compiled = compile(name);
            compiled.catch(() => {});       // said by run.js, which takes it
            return [name, compiled];
        })),
    };
    worker.onerror = event => { begun.failed = event.message ?? 'the worker failed'; };
    let taken = false;
    /** @type {Window & { prefetched?: object }} */ (window).prefetched = {
        compile,
        take: () => (taken ? null : (taken = true, begun)),
    };
}
