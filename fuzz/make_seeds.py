#!/usr/bin/env python3
"""Writes the seed corpora of the harnesses into fuzz/corpus/<name>/.

The table-library seeds are small libraries cut out of the default one
(give its path); the other seeds are short inputs in the layout each harness
reads: the choices come from the end of an input, the texts from its start.
"""
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent


def tables_of(library):
    _, signature, count, header_size, pad_size = struct.unpack_from('<32sHHHH', library, 0)
    record = header_size + pad_size
    directory = 40 + count * record
    tables = []
    for i in range(count):
        header = library[40 + i * record:40 + (i + 1) * record]
        offset, size = struct.unpack_from('<iI', library, directory + 8 * i)
        tables.append((header, library[offset:offset + size]))
    return tables


def library_of(chosen, signature=0x3354):
    record = len(chosen[0][0])
    out = bytearray(struct.pack('<32sHHHH', b'seed', signature, len(chosen), record, 0))
    for number, (header, _) in enumerate(chosen, 1):
        header = bytearray(header)
        mark = ('#%d' % number).encode()
        header[322:] = mark + bytes(record - 322 - len(mark))
        out += header
    offset = 40 + len(chosen) * (record + 8)
    for _, table in chosen:
        out += struct.pack('<iI', offset, len(table))
        offset += len(table)
    for _, table in chosen:
        out += table
    return bytes(out)


def choices(*values):
    """Bytes that the harness reads back, from the end, as these values."""
    return bytes(reversed(values))


def write(name, seeds):
    directory = HERE / 'corpus' / name
    directory.mkdir(parents=True, exist_ok=True)
    for k, seed in enumerate(seeds):
        (directory / ('seed-%02d' % k)).write_bytes(seed)


def main():
    tables = tables_of(pathlib.Path(sys.argv[1]).read_bytes())
    # Character-set indices of the harnesses: 0 Unicode, 1 VEXOR, 2 code
    # page 850, 8 code page 932.
    text = b'Ab\xe9\x82\xa0 z'
    write('tablelib_file', [
        library_of([tables[i - 1] for i in (2, 13, 22, 26, 39, 40, 41, 42, 78, 88)]) +
        choices(2, 0, 0xFF, len(text), *text),
        library_of([tables[i - 1] for i in (23, 24, 25, 26, 28, 29, 30, 32, 33, 34)]) +
        choices(0, 1, 0xFF, len(text), *text),
        library_of([tables[i - 1] for i in (22, 59, 60, 61, 62)]) + choices(8, 1, 0x1F, len(text), *text),
        library_of([tables[i - 1] for i in (36,)], signature=0x5433) +
        choices(0, 2, 0xFF, len(text), *text),
    ])
    write('slot_tables', [
        choices(0, 2, 0x10, 1, 1, 7, 1) + tables[22][1][:400] + b'\x10\x82\xa0abc',
        choices(1, 1, 0x00, 2, 0, 9, 1) + tables[27][1][:300] + b'a\x01\xe9B',
        choices(0, 0, 0x00, 1, 0, 6, 1) + tables[24][1][:500] + b'ka^',
    ])
    write('string_calls', [
        choices(2, 0, 0xFF, 0xFF, 0x10, 10) + b'Hello, World 123 abc\xe9\x00 ,.',
        choices(0, 2, 0x00, 0xFF, 0x04, 12) + 'Grüße, Ünïcode 42'.encode('utf-16-le') + b', \x00',
        choices(8, 1, 0x00, 0xFF, 0x06, 8) + b'\x82\xa0\xb1abc  \x81\x40 x',
    ])
    write('engine_calls', [
        choices(1, 2, 0x07, 3, 0x00) + b'a\x01\xe9\x10\x82\xa0\x10\x10\xb1Z',
        choices(0, 1, 0x04, 6, 0x00) + 'é\u0301Ａ'.encode('utf-16-le'),
        choices(2, 1, 0x03) + bytes(tables[2][0][:324]) + b'\x41\x00' * 4,
    ])
    write('sprintf', [
        choices(2, 1, 3) + b'n=%d;',
        choices(0, 2, 1) + b'%-5s|%08lx',
        choices(1, 1, 0) + b'%+.3e',
    ])
    # The decimal separator is the last byte.
    write('number_parse', [
        b'  -123,45e+6xyz,',
        b'2147483648.',
        b'\t+0.000001e-310.',
        b'-32769.',
    ])
    write('run_length', [
        choices(10, 0) + 'AB\u0410\u0411'.encode('utf-16-le'),
        choices(1, 2) + 'x\u00e9\u0100\u4e2d\u4e2e'.encode('utf-16-le'),
        choices(0, 0) + 'abc'.encode('utf-16-le'),
    ])


if __name__ == '__main__':
    main()
