#!/usr/bin/env python3
"""End-to-end tests: the built program run as a user runs it.

Each test makes a folder of its own with its own matrix.txt, types the
answers on standard input and compares the whole of standard output, byte
for byte, with the expected report, and the exit status. Expected reports
are UTF-8 in reports/ and are turned into code page 949 here (and into CR LF
line ends for the Windows build) by texts.py.

    test_program.py --program PATH [--emulator CMD] [--crlf] [unittest args]
    test_program.py --program PATH --update-reports   (make update-reports)
"""
import argparse
import os
import pathlib
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import terminal
from texts import (BANNER, BELOW_ZERO, EXAMPLES, FILE_ERROR, NOT_INTEGER, PROMPT, REPORTS, TEXTS,
                   TOO_LARGE, cp949, on_screen, output_error, report, typed)

PROGRAM = []      # the command that starts the program
CRLF = False      # the platform's line end is CR LF
NATIVE = True     # the program runs directly, without emulator or sanitizer
WINE = False      # the program is a Windows program run by Wine
VALGRIND = None   # valgrind's path, for the memcheck runs
ENVIRONMENT = dict(os.environ, WINEDEBUG="-all")   # Wine's own notes off stderr


def encode(text):
    """The bytes the program writes for a text to a file or a pipe."""
    return cp949(text, crlf=CRLF)


def size_report(name):
    """What one size adds to the output: a report file from its first prompt
    to its last, both left out."""
    text = report(name)
    return text[text.index(PROMPT) + len(PROMPT):text.rindex(PROMPT)]


def run(answers, matrix=None, folder_setup=None, stdout=subprocess.PIPE, memory_limit=None):
    """Runs the program in a fresh folder; returns (status, stdout, stderr)."""
    with tempfile.TemporaryDirectory() as folder:
        if matrix is not None:
            pathlib.Path(folder, "matrix.txt").write_bytes(
                matrix.encode() if isinstance(matrix, str) else matrix)
        if folder_setup:
            folder_setup(folder)
        def limit():
            import resource
            resource.setrlimit(resource.RLIMIT_AS, (memory_limit, memory_limit))
        done = subprocess.run(PROGRAM, cwd=folder, input=answers.encode(),
                              stdout=stdout, stderr=subprocess.PIPE, timeout=120, env=ENVIRONMENT,
                              preexec_fn=limit if memory_limit else None)
        return done.returncode, done.stdout, done.stderr


class Interactive:
    """The program on pipes, read as it writes, answered at its prompts."""

    def __init__(self, folder):
        self.process = subprocess.Popen(PROGRAM, cwd=folder, stdin=subprocess.PIPE, env=ENVIRONMENT,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.seen = b""

    def read_until(self, ending, count=1, timeout=60):
        """Reads until the output ends with `ending` for the count-th time."""
        deadline = time.monotonic() + timeout
        while not (self.seen.endswith(ending) and self.seen.count(ending) >= count):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.process.stdout], [], [], max(left, 0))
            if not ready:
                raise AssertionError("no prompt within %ds; output so far: %r"
                                     % (timeout, self.seen[-200:]))
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                raise AssertionError("output ended early: %r" % self.seen[-200:])
            self.seen += chunk

    def answer(self, text):
        self.process.stdin.write(text.encode())
        self.process.stdin.flush()

    def finish(self):
        self.process.stdin.close()
        self.seen += self.process.stdout.read()
        return self.process.wait(timeout=60)


def change_between_sizes(change, answers):
    """Size 2 on the rows (1, 2), (3, 4); then, at the next prompt, change(data
    file) and the answers. Returns (status, everything written)."""
    with tempfile.TemporaryDirectory() as folder:
        data = pathlib.Path(folder, "matrix.txt")
        data.write_text("1 2\n3 4\n")
        program = Interactive(folder)
        program.answer("2\n")
        program.read_until(encode(PROMPT), count=2)
        change(data)
        program.answer(answers)
        status = program.finish()
    return status, program.seen


class Reports(unittest.TestCase):
    """Whole reports, byte for byte."""

    cases = [
        # data file, answers, expected report
        ("1 2\n3 4\n", "2\n-1\n", "example_2x2.txt"),
        ("1 2\r\n3 4\r\n", "2\r\n-1\r\n", "example_2x2.txt"),
        ("1 2\n3 4\n", "+2\n-01\n", "example_2x2.txt"),
        ((EXAMPLES / "matrix.txt").read_text(), "3\n-1\n", "example_3x3.txt"),
        ("4 7\n2 6\n", "2\n-1\n", "residual.txt"),
        ("2 1\n1 1\n", "2\n-1\n", "exact_and_negative_zero.txt"),
        ("3\n", "0\n1\n-1\n", "sizes_0_and_1.txt"),
        ("1 2 3\n4 5 6\n7 8 10\n", "3 2 -1\n", "sizes_on_one_line.txt"),
        ("1 2 3\n0 0 0\n4 5 6\n", "3\n-1\n", "singular.txt"),
        ("20000 1\n1 -3000\n", "2\n-1\n", "wide_entries.txt"),
        # The data file ends at its first 0x1A, in the first read of 64 KiB
        # or in a later one: what follows it is never read.
        ("1 2 3\x1a" + " " * 70000 + " 7 8 9\n", "2\n-1\n", "ctrl_z_ends_the_file.txt"),
        ("1 2" + " " * 70000 + " 3\x1a 7 8 9\n", "2\n-1\n", "ctrl_z_ends_the_file.txt"),
        # A first row of zeros is printed from the saved rows as any other.
        ("0 0\n1 1\n", "2\n-1\n", "zero_first_row.txt"),
    ]

    def test_reports(self):
        for matrix, answers, expected in self.cases:
            shown = matrix if len(matrix) < 100 else "%r... (%d bytes)" % (matrix[:20], len(matrix))
            with self.subTest(expected=expected, answers=answers, matrix=shown):
                status, out, _ = run(answers, matrix)
                # As text first, for a readable difference; then the bytes.
                self.assertEqual(out.decode("cp949", "replace"),
                                 encode(report(expected)).decode("cp949", "replace"))
                self.assertEqual(out, encode(report(expected)))
                self.assertEqual(status, 0)

    def test_each_report_reads_the_file_from_its_start(self):
        # A file with no line end leaves the reader at its end: the next
        # report must read it again from the start, not go on from there.
        _, once, _ = run("2\n-1\n", "1 2 3 4")
        status, twice, _ = run("2 2 -1\n", "1 2 3 4")
        parts = once.split(encode(PROMPT))
        self.assertEqual(len(parts), 3)
        self.assertEqual(twice, encode(PROMPT).join([parts[0], parts[1], parts[1], parts[2]]))
        self.assertEqual(status, 0)

    def test_file_changed_between_sizes(self):
        status, out = change_between_sizes(lambda data: data.write_text("4 7\n2 6\n"), "2\n-1\n")
        self.assertEqual(out, encode(report("changed_between_sizes.txt")))
        self.assertEqual(status, 0)


class Console(unittest.TestCase):
    """The console's side: prompts, answers, what is delivered when."""

    def test_minus_one_first_needs_no_data_file(self):
        for answers in ("-1\n", "-01", "  \n\n -1 2 3"):
            with self.subTest(answers=answers):
                status, out, _ = run(answers)
                self.assertEqual(out, encode(BANNER + PROMPT))
                self.assertEqual(status, 0)

    def test_prompt_arrives_over_a_pipe_before_the_answer(self):
        with tempfile.TemporaryDirectory() as folder:
            pathlib.Path(folder, "matrix.txt").write_text("1 2\n3 4\n")
            program = Interactive(folder)
            program.read_until(encode(BANNER + PROMPT))
            program.answer("2\n")
            program.read_until(encode(PROMPT), count=2)
            self.assertEqual(program.seen, encode(report("example_2x2.txt")))
            program.answer("-1\n")
            self.assertEqual(program.finish(), 0)


class Answers(unittest.TestCase):
    """Answers that are not a usable size: a message, then the prompt again;
    the next valid size still gets its whole report."""

    def test_refused_answers(self):
        two = size_report("example_2x2.txt")
        cases = [
            # answers, what comes between the first two prompts
            ("abc 2\n-1\n", NOT_INTEGER),
            ("- 2\n-1\n", NOT_INTEGER),
            ("+x 2\n-1\n", NOT_INTEGER),
            ("\xbf\xb9 2\n-1\n", NOT_INTEGER),       # bytes from 0x80 up
            ("-2 2\n-1\n", BELOW_ZERO),
            ("-100 2\n-1\n", BELOW_ZERO),
            ("-99999999999999999999999 2\n-1\n", BELOW_ZERO),
            ("99999999999 2\n-1\n", TOO_LARGE),
            ("2147483648 2\n-1\n", TOO_LARGE),
            ("1000000 2\n-1\n", TOO_LARGE),
            ("2147483647 2\n-1\n", TOO_LARGE),
        ]
        for answers, message in cases:
            with self.subTest(answers=answers):
                status, out, _ = run(answers, "1 2\n3 4\n")
                self.assertEqual(out, encode(BANNER + PROMPT + message + PROMPT + two + PROMPT))
                self.assertEqual(status, 0)

    def test_a_ctrl_z_among_the_answers(self):
        # Standard input is a text stream. Windows' C runtime ends one at the
        # byte 0x1A, as it ends the data file; elsewhere 0x1A is a character
        # that no integer begins with, and the answers go on after it.
        status, out, _ = run("\x1a 2 -1", "1 2\n3 4\n")
        if CRLF:
            expected = BANNER + PROMPT + "\n"
        else:
            expected = BANNER + PROMPT + NOT_INTEGER + PROMPT + size_report("example_2x2.txt") + PROMPT
        self.assertEqual(out, encode(expected))
        self.assertEqual(status, 0)

    def test_a_fraction_is_a_size_then_a_refused_answer(self):
        status, out, _ = run("2.5\n-1\n", "1 2\n3 4\n")
        self.assertEqual(out, encode(BANNER + PROMPT + size_report("example_2x2.txt")
                                     + PROMPT + NOT_INTEGER + PROMPT))
        self.assertEqual(status, 0)

    def test_refused_size_does_not_open_the_data_file(self):
        status, out, _ = run("-5 1000000 x -1\n")
        self.assertEqual(out, encode(BANNER + PROMPT + BELOW_ZERO + PROMPT + TOO_LARGE
                                     + PROMPT + NOT_INTEGER + PROMPT))
        self.assertEqual(status, 0)

    def test_console_input_ends_without_minus_one(self):
        for answers in ("2\n", "2", "2\n\n  \t"):
            with self.subTest(answers=answers):
                status, out, _ = run(answers, "1 2\n3 4\n")
                self.assertEqual(out, encode(report("example_2x2.txt") + "\n"))
                self.assertEqual(status, 0)
        status, out, _ = run("")
        self.assertEqual(out, encode(BANNER + PROMPT + "\n"))
        self.assertEqual(status, 0)

    def test_limit_on_the_address_space(self):
        if not NATIVE:
            self.skipTest("memory limits need the program run directly")
        # The largest size whose A, B, C, product and scale vector, 4n^2 + n
        # doubles, fit under the limit passes the check, and the next one is
        # refused before the data file is opened. With no data file, the one
        # that passes ends with the file's message: it was let through.
        limit = 64 << 20
        largest = max(n for n in range(2000) if 8 * (4 * n * n + n) <= limit)
        status, out, _ = run("%d\n%d\n" % (largest + 1, largest), memory_limit=limit)
        self.assertEqual(out, encode(BANNER + PROMPT + TOO_LARGE + PROMPT + FILE_ERROR))
        self.assertEqual(status, 101)
        # Below the limit, a size gets its report as without it.
        status, out, _ = run("2\n-1\n", "1 2\n3 4\n", memory_limit=limit)
        self.assertEqual(out, encode(report("example_2x2.txt")))
        self.assertEqual(status, 0)


    def test_the_webassembly_memory(self):
        if not PROGRAM[-1].endswith(".wasm"):
            self.skipTest("for the WebAssembly build, whose memory is 4 GiB")
        # 4n^2 + n doubles in 4 GiB: 11,585 passes the check (and meets the
        # missing data file), 12,000 is refused before the file is opened.
        status, out, _ = run("12000\n11585\n")
        self.assertEqual(out, encode(BANNER + PROMPT + TOO_LARGE + PROMPT + FILE_ERROR))
        self.assertEqual(status, 101)


class Output(unittest.TestCase):
    """Output that cannot be written is a failure, not a success."""

    def test_full_disk(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        for answers in ("-1\n", "2\n-1\n", ""):
            with self.subTest(answers=answers):
                with open("/dev/full", "wb") as full:
                    status, _, err = run(answers, "1 2\n3 4\n", stdout=full)
                self.assertEqual(status, 1)
                self.assertEqual(err, encode(output_error("No space left on device")))

    def test_reader_gone_ends_the_usual_way(self):
        if not NATIVE:
            self.skipTest("signals need the program run directly")
        read_end, write_end = os.pipe()
        os.close(read_end)
        with os.fdopen(write_end, "wb") as closed:
            status, _, err = run("2\n-1\n", "1 2\n3 4\n", stdout=closed)
        self.assertEqual(status, -signal.SIGPIPE)
        self.assertEqual(err, b"")


class Failures(unittest.TestCase):
    """A data file that cannot be opened: the message last, status 101."""

    def test_data_file_cannot_be_opened(self):
        cases = [
            ("missing", "2\n-1\n", None),
            ("missing, size 0", "0\n", None),
            ("folder", "2\n", lambda folder: os.mkdir(os.path.join(folder, "matrix.txt"))),
        ]
        for name, answers, setup in cases:
            with self.subTest(name):
                status, out, _ = run(answers, folder_setup=setup)
                self.assertEqual(out, encode(BANNER + PROMPT + FILE_ERROR))
                self.assertEqual(status, 101)

    def test_message_after_an_earlier_report(self):
        status, out = change_between_sizes(lambda data: data.unlink(), "2\n")
        self.assertEqual(out, encode(report("example_2x2.txt") + FILE_ERROR))
        self.assertEqual(status, 101)


class Terminal(unittest.TestCase):
    """In a pseudo-terminal the texts show in the terminal's own encoding:
    UTF-8 where the locale's character set is UTF-8, the code page 949
    bytes in any other; every file still gets the code page 949 bytes."""

    TWO = "1 2\n3 4\n"

    def setUp(self):
        if os.name != "posix":
            self.skipTest("pseudo-terminals are POSIX's")
        if not NATIVE and not WINE:
            self.skipTest("a terminal needs the program run directly or by Wine")
        self.folder = tempfile.mkdtemp(prefix="gauss-jordan-terminal-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def run_on_terminal(self, lang, matrix=TWO, **options):
        if matrix is not None:
            pathlib.Path(self.folder, "matrix.txt").write_text(matrix)
        return terminal.on_terminal(PROGRAM, self.folder, env=terminal.environment(lang), **options)

    def test_the_report_in_the_terminals_encoding(self):
        answers = [b"2\r", b"-1\r"]   # Enter sends a carriage return
        session = typed(report("example_2x2.txt"), answers)
        if WINE:
            # Wine's console draws the screen with escape sequences of its
            # own; the Korean is there in UTF-8, whatever its code page.
            # It takes a line feed for Ctrl-J, not for Enter: the answers
            # come through a pipe.
            status, screen = self.run_on_terminal("C.UTF-8", piped=b"2\n-1\n")
            shown = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\r", "", screen.decode("utf-8", "replace"))
            for line in BANNER.splitlines() + [PROMPT.strip(), "행렬", "row_exchange후,", "elimination후,"]:
                self.assertIn(line.strip(), shown)
            self.assertEqual(status, 0)
            return
        cases = [("C.UTF-8", "utf-8"), ("en_US.UTF-8", "utf-8"), ("C", "cp949"), (None, "cp949")]
        for lang, encoding in cases:
            if lang == "en_US.UTF-8" and not os.path.exists("/usr/lib/locale/en_US.utf8"):
                continue
            with self.subTest(LANG=lang):
                status, screen = self.run_on_terminal(lang, answers=answers)
                self.assertEqual(screen.decode(encoding, "replace"),
                                 on_screen(session, encoding).decode(encoding, "replace"))
                self.assertEqual(screen, on_screen(session, encoding))
                self.assertEqual(status, 0)

    def test_a_file_gets_the_code_page_949_bytes(self):
        output = os.path.join(self.folder, "report.txt")
        # Wine's console drops what is typed before it starts: piped there.
        answers = {"piped": b"2\n-1\n"} if WINE else {"ahead": b"2\r-1\r"}
        status, screen = self.run_on_terminal("C.UTF-8", output=output, **answers)
        self.assertEqual(pathlib.Path(output).read_bytes(), encode(report("example_2x2.txt")))
        self.assertEqual(status, 0)

    def test_answers_typed_before_the_first_prompt(self):
        if WINE:
            self.skipTest("Wine's console draws the echo where it likes")
        status, screen = self.run_on_terminal("C.UTF-8", ahead=b"2\r-1\r")
        echo = b"2\r\n-1\r\n"
        self.assertIn(echo, screen)
        self.assertEqual(screen.replace(echo, b"", 1), on_screen(report("example_2x2.txt")))
        self.assertEqual(status, 0)

    def test_ctrl_c_and_ctrl_d(self):
        if WINE:
            self.skipTest("signals need the program run directly")
        status, _ = self.run_on_terminal("C.UTF-8", answers=[b"\x03"])
        self.assertEqual(status, -signal.SIGINT)
        status, screen = self.run_on_terminal("C.UTF-8", answers=[b"\x04"])
        self.assertTrue(screen.endswith(on_screen(PROMPT + "\n")), screen[-80:])
        self.assertEqual(status, 0)

    def test_no_data_file(self):
        cases = [("C.UTF-8", "utf-8"), ("C", "cp949")] if not WINE else [("C.UTF-8", "utf-8")]
        for lang, encoding in cases:
            with self.subTest(LANG=lang):
                answers = {"piped": b"2\n"} if WINE else {"answers": [b"2\r"]}
                status, screen = self.run_on_terminal(lang, matrix=None, **answers)
                message = FILE_ERROR.strip().encode(encoding)
                self.assertIn(message, screen)
                if not WINE:
                    self.assertTrue(screen.endswith(on_screen(FILE_ERROR, encoding)))
                self.assertEqual(status, 101)

    def test_write_failure_message_on_a_utf8_terminal(self):
        if WINE or not os.path.exists("/dev/full"):
            self.skipTest("needs /dev/full and the program run directly")
        status, screen = self.run_on_terminal("C.UTF-8", output="/dev/full", ahead=b"-1\r")
        self.assertEqual(screen.replace(b"-1\r\n", b"", 1), on_screen(output_error("No space left on device")))
        self.assertEqual(status, 1)


class Memcheck(unittest.TestCase):
    """valgrind finds no error and no leak: every size releases what it made."""

    def test_several_sizes(self):
        if not VALGRIND:
            self.skipTest("no valgrind given")
        global PROGRAM
        program = PROGRAM
        PROGRAM = [VALGRIND, "--quiet", "--error-exitcode=99", "--leak-check=full",
                   "--show-leak-kinds=all", "--errors-for-leak-kinds=all"] + program
        try:
            cases = [
                ("1 2 3\n4 5 6\n7 8 10\n", "3 2 -1\n", report("sizes_on_one_line.txt")),
                ("3\n", "0\n1\n-1\n", report("sizes_0_and_1.txt")),
                ("1 2 3\n0 0 0\n4 5 6\n", "3\n-1\n", report("singular.txt")),
                ("1 2\n3 4\n", "abc -5 99999999999 2\n", None),
            ]
            for matrix, answers, expected in cases:
                with self.subTest(answers=answers):
                    status, out, err = run(answers, matrix)
                    self.assertEqual(status, 0, err.decode(errors="replace"))
                    if expected is not None:
                        self.assertEqual(out, encode(expected))
        finally:
            PROGRAM = program


def update_reports():
    """Writes the expected reports anew from the program's own output, after
    an intended change of the trace; each case that shares a report must
    agree on it. Returns the names of the reports that changed."""
    written, changed = {}, []
    cases = [(matrix, answers, name) for matrix, answers, name in Reports.cases]
    for matrix, answers, name in cases:
        status, out, err = run(answers, matrix)
        if status != 0:
            sys.exit("%s: status %d %r" % (name, status, err[-200:]))
        written.setdefault(name, set()).add(out)
    _, out = change_between_sizes(lambda data: data.write_text("4 7\n2 6\n"), "2\n-1\n")
    written.setdefault("changed_between_sizes.txt", set()).add(out)
    for name, outputs in sorted(written.items()):
        if len(outputs) != 1:
            sys.exit("%s: the cases that share it write different reports" % name)
        data = outputs.pop()
        text = data.replace(b"\r\n", b"\n").decode("cp949") if CRLF else data.decode("cp949")
        path = REPORTS / name
        if not path.exists() or path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")
            changed.append(name)
    return changed


def main():
    global PROGRAM, CRLF, NATIVE, WINE, VALGRIND
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--crlf", action="store_true")
    parser.add_argument("--valgrind", help="run the Memcheck tests with this valgrind")
    parser.add_argument("--sanitized", action="store_true",
                        help="the program is built with sanitizers: no memory limits")
    parser.add_argument("--update-reports", action="store_true",
                        help="write the expected reports from the program's output, and stop")
    options, rest = parser.parse_known_args()
    PROGRAM = shlex.split(options.emulator) + [os.path.abspath(options.program)]
    CRLF = options.crlf
    NATIVE = not options.emulator and not options.sanitized
    WINE = "wine" in options.emulator
    VALGRIND = options.valgrind
    if options.update_reports:
        changed = update_reports()
        print("reports written anew: %s" % (", ".join(changed) if changed else "none changed"))
        return
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
