// wasi.js - the part of WASI (preview 1) that the program imports, for the
// page's worker: a console whose reads wait for the person at the page,
// a folder holding the one file matrix.txt, and the end of the process.
//
// The console read is where the program waits: when no answer is there, it
// unwinds the program's call stack with Binaryen's Asyncify (the program
// is built with it, see web/tools/wasm.cmake) and the worker runs the program on
// once an answer has come; the read is then made again and returns it.

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_INVAL = 28;
const ERRNO_ISDIR = 31;
const ERRNO_NOENT = 44;
const ERRNO_NOTSUP = 58;
const ERRNO_SPIPE = 70;

const FILETYPE_CHARACTER_DEVICE = 2;
const FILETYPE_DIRECTORY = 3;
const FILETYPE_REGULAR_FILE = 4;
const RIGHTS_ALL = 0x1fffffffn;
const RIGHTS_FD_SEEK = 1n << 2n;
const RIGHTS_FD_TELL = 1n << 5n;

const PREOPEN = 3;            // the folder ".", where matrix.txt is
const ASYNCIFY_NORMAL = 0;
const ASYNCIFY_UNWINDING = 1;
const ASYNCIFY_REWINDING = 2;

// The end of the program: proc_exit, thrown through the program's frames.
class Exit extends Error {
    /** @param {number} status */
    constructor(status) {
        super(`exit ${status}`);
        this.status = status;
    }
}

// The program's process. console: { write(fd, bytes) }, called with each
// write to standard output or error, the bytes a view of the program's
// memory that the call copies what it keeps from; dataFile(): the bytes of
// matrix.txt as they are now, or null when there is none. run(), start() and answer()
// return when the program waits for an answer (false) or has ended (true).
export class Process {
    /**
     * @param {{ write(fd: number, bytes: Uint8Array): void }} console
     * @param {() => Uint8Array | null} dataFile
     */
    constructor(console, dataFile) {
        this.console = console;
        this.dataFile = dataFile;
        this.input = new Uint8Array(0);    // typed, not yet read
        this.files = new Map();            // fd -> { bytes, position }
        this.nextFd = PREOPEN + 1;
        /**
         * The program instantiated: its memory, its start and Asyncify's
         * calls (asyncify_start_unwind and the like), as the build exports them.
         * @type {{ exports: any }}
         */
        this.instance = { exports: null };
        this.asyncifyData = 0;             // where Asyncify saves the program's stack
        this.ended = false;                // the program has ended (set by the worker)
        this.status = 0;                   // its exit status, once ended
        this.imports = { wasi_snapshot_preview1: this.functions() };
    }

    // Runs the program until it waits for an answer (returns false) or ends
    // (returns true, with this.status set).
    run() {
        const program = this.instance.exports;
        try {
            program._start();
        } catch (error) {
            if (!(error instanceof Exit))
                throw error;
            this.status = error.status;
            return true;
        }
        if (program.asyncify_get_state() === ASYNCIFY_UNWINDING) {
            program.asyncify_stop_unwind();
            return false;
        }
        this.status = 0;
        return true;
    }

    // Keeps what was typed for the program's next reads.
    /** @param {Uint8Array} bytes */
    type(bytes) {
        const joined = new Uint8Array(this.input.length + bytes.length);
        joined.set(this.input);
        joined.set(bytes, this.input.length);
        this.input = joined;
    }

    // Takes what was typed, and runs the program on from where it waits.
    /** @param {Uint8Array} bytes @returns {boolean} */
    answer(bytes) {
        this.type(bytes);
        this.instance.exports.asyncify_start_rewind(this.asyncifyData);
        return this.run();
    }

    /** @param {{ exports: any }} instance @returns {boolean} */
    start(instance) {
        this.instance = instance;
        const program = instance.exports;
        // The saved stack: its start and end, then the room between.
        this.asyncifyData = program.asyncify_data();
        const view = new DataView(program.memory.buffer);
        view.setUint32(this.asyncifyData, this.asyncifyData + 8, true);
        view.setUint32(this.asyncifyData + 4, this.asyncifyData + Number(program.asyncify_data_size()), true);
        return this.run();
    }

    functions() {
        const memory = () => new DataView(this.instance.exports.memory.buffer);
        const bytes = (/** @type {number} */ pointer, /** @type {number} */ length) =>
            new Uint8Array(this.instance.exports.memory.buffer, pointer, length);
        const iovecs = (/** @type {number} */ pointer, /** @type {number} */ count) => {
            const view = memory();
            const list = [];
            for (let k = 0; k < count; ++k)
                list.push(bytes(view.getUint32(pointer + 8 * k, true), view.getUint32(pointer + 8 * k + 4, true)));
            return list;
        };
        const readInto = (/** @type {Uint8Array[]} */ buffers, /** @type {Uint8Array} */ source,
                          /** @type {number} */ position) => {
            let taken = 0;
            for (const buffer of buffers) {
                const part = source.subarray(position + taken, position + taken + buffer.length);
                buffer.set(part);
                taken += part.length;
                if (part.length < buffer.length)
                    break;
            }
            return taken;
        };
        // WASI's calls take and return numbers (a BigInt for a 64-bit one).
        return /** @type {Record<string, (...args: any[]) => number>} */ ({
            fd_write: (fd, iovs, count, written) => {
                if (fd !== 1 && fd !== 2)
                    return ERRNO_BADF;
                let total = 0;
                for (const buffer of iovecs(iovs, count)) {
                    this.console.write(fd, buffer);
                    total += buffer.length;
                }
                memory().setUint32(written, total, true);
                return ERRNO_SUCCESS;
            },
            fd_read: (fd, iovs, count, read) => {
                if (fd === 0) {
                    const program = this.instance.exports;
                    if (program.asyncify_get_state() === ASYNCIFY_REWINDING)
                        program.asyncify_stop_rewind();
                    if (this.input.length === 0) {
                        program.asyncify_start_unwind(this.asyncifyData);
                        return ERRNO_SUCCESS;   // unused: the stack unwinds
                    }
                    const taken = readInto(iovecs(iovs, count), this.input, 0);
                    this.input = this.input.slice(taken);
                    memory().setUint32(read, taken, true);
                    return ERRNO_SUCCESS;
                }
                const file = this.files.get(fd);
                if (file === undefined)
                    return ERRNO_BADF;
                const taken = readInto(iovecs(iovs, count), file.bytes, file.position);
                file.position += taken;
                memory().setUint32(read, taken, true);
                return ERRNO_SUCCESS;
            },
            fd_seek: (fd, offset, whence, position) => {
                const file = this.files.get(fd);
                if (file === undefined)
                    return fd <= 2 ? ERRNO_SPIPE : ERRNO_BADF;
                const base = [0, file.position, file.bytes.length][whence];
                const next = base + Number(offset);
                if (base === undefined || next < 0)
                    return ERRNO_INVAL;
                file.position = next;
                memory().setBigUint64(position, BigInt(next), true);
                return ERRNO_SUCCESS;
            },
            // The program closes standard output at its end, to learn that
            // everything reached it: here it always has.
            fd_close: fd => (fd === 1 || fd === 2 || this.files.delete(fd) ? ERRNO_SUCCESS : ERRNO_BADF),
            // Standard input is a terminal (a character device that cannot
            // seek). Standard output and error are not: the worker sends
            // what they get in batches anyway, so the program fills its
            // buffer before it writes, as into a pipe, a few hundred writes
            // for a long report instead of a write per line; it still
            // delivers everything before it waits for an answer.
            fd_fdstat_get: (fd, stat) => {
                let type, rights;
                if (fd <= 2) {
                    type = FILETYPE_CHARACTER_DEVICE;
                    rights = fd === 0 ? RIGHTS_ALL & ~(RIGHTS_FD_SEEK | RIGHTS_FD_TELL) : RIGHTS_ALL;
                } else if (fd === PREOPEN) {
                    type = FILETYPE_DIRECTORY;
                    rights = RIGHTS_ALL;
                } else if (this.files.has(fd)) {
                    type = FILETYPE_REGULAR_FILE;
                    rights = RIGHTS_ALL;
                } else {
                    return ERRNO_BADF;
                }
                const view = memory();
                view.setUint8(stat, type);
                view.setUint16(stat + 2, 0, true);
                view.setBigUint64(stat + 8, rights, true);
                view.setBigUint64(stat + 16, rights, true);
                return ERRNO_SUCCESS;
            },
            fd_filestat_get: (fd, stat) => {
                const file = this.files.get(fd);
                const type = file !== undefined ? FILETYPE_REGULAR_FILE
                    : fd === PREOPEN ? FILETYPE_DIRECTORY : fd <= 2 ? FILETYPE_CHARACTER_DEVICE : 0;
                if (type === 0)
                    return ERRNO_BADF;
                bytes(stat, 64).fill(0);
                const view = memory();
                view.setUint8(stat + 16, type);
                view.setBigUint64(stat + 24, 1n, true);
                view.setBigUint64(stat + 32, BigInt(file !== undefined ? file.bytes.length : 0), true);
                return ERRNO_SUCCESS;
            },
            fd_prestat_get: (fd, prestat) => {
                if (fd !== PREOPEN)
                    return ERRNO_BADF;
                const view = memory();
                view.setUint8(prestat, 0);           // a folder
                view.setUint32(prestat + 4, 1, true); // its name, "."
                return ERRNO_SUCCESS;
            },
            fd_prestat_dir_name: (fd, path, length) => {
                if (fd !== PREOPEN || length < 1)
                    return ERRNO_BADF;
                bytes(path, 1)[0] = 0x2e;
                return ERRNO_SUCCESS;
            },
            // The folder holds matrix.txt alone: opened, it is the bytes of
            // the page's data file at that moment.
            path_open: (dirfd, dirflags, path, length, oflags, rightsBase, rightsInheriting, fdflags, opened) => {
                if (dirfd !== PREOPEN)
                    return ERRNO_BADF;
                const name = new TextDecoder().decode(bytes(path, length));
                if ((oflags & ~2) !== 0)              // creating or truncating: a read-only folder
                    return ERRNO_NOTSUP;
                if (name === "." || name === "")
                    return ERRNO_ISDIR;
                const data = name === "matrix.txt" ? this.dataFile() : null;
                if (data === null)
                    return ERRNO_NOENT;
                const fd = this.nextFd++;
                this.files.set(fd, { bytes: data, position: 0 });
                memory().setUint32(opened, fd, true);
                return ERRNO_SUCCESS;
            },
            proc_exit: status => {
                throw new Exit(status);
            },
        });
    }
}
