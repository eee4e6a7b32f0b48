// failure.js - what a failed load of one of the site's own files says: the
// file and the HTTP status, which the page's fetches put on the errors
// they throw (program/run.js's fetchBytes, student/engine.js's
// loadEngine); for another error, the file asked for and the error's text.
//
//   failureOf(error, file) -> { file, status }

/**
 * @param {unknown} error
 * @param {string} file  the file that was asked for
 * @returns {{ file: string, status: string }}
 */
export function failureOf(error, file) {
    const known = /** @type {{ file?: unknown, status?: unknown }} */ (typeof error === 'object' && error !== null ? error : {});
    return { file: typeof known.file === 'string' ? known.file : file,
             status: typeof known.status === 'string' ? known.status : String(error) };
}
