// png.mjs - the pixels of a browser's screenshot: a PNG of 8-bit RGB or
// RGBA, not interlaced, as every engine here writes them.
//
//   const image = readPng(fs.readFileSync(file));   image.pixel(x, y) -> [r, g, b]
import zlib from 'node:zlib';

const SIGNATURE = '89504e470d0a1a0a';

/** @param {Buffer} bytes */
export function readPng(bytes) {
    if (bytes.subarray(0, 8).toString('hex') !== SIGNATURE)
        throw new Error('not a PNG');
    let width = 0, height = 0, channels = 0;
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8, 13);
            if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0)
                throw new Error(`a PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}`);
            channels = colour === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    // Each row's filter byte, then the row, its bytes predicted from the
    // row above and the pixel before.
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const left = x >= channels ? pixels[y * stride + x - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const corner = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            let predicted = 0;
            if (filter === 1)
                predicted = left;
            else if (filter === 2)
                predicted = up;
            else if (filter === 3)
                predicted = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - corner;
                const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
                predicted = a <= b && a <= c ? left : b <= c ? up : corner;
            }
            pixels[y * stride + x] = (row[x] + predicted) & 0xff;
        }
    }
    return {
        width,
        height,
        /** @param {number} x @param {number} y */
        pixel(x, y) {
            const at = y * stride + x * channels;
            return [pixels[at], pixels[at + 1], pixels[at + 2]];
        },
    };
}
