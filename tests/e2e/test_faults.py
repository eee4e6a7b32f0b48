#!/usr/bin/env python3
"""Faults made on purpose: the built program with a library preloaded that
fails its allocations, reads and writes one by one, splits its writes short,
interrupts its calls, and logs what it did (tests/faults/faults.cpp).

Each test compares the program's whole output with a plain run of the same
session: a fault may change what its own size writes, in the ways the
program promises, and nothing else.

    test_faults.py --program PATH --faults LIBRARY [unittest args]
"""
import argparse
import itertools
import os
import pathlib
import pty
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import test_program as e2e   # noqa: E402  (the texts and the expected reports)

PROGRAM = None
FAULTS = None
SAMPLE = (e2e.EXAMPLES / "matrix.txt").read_text()
PROMPT = e2e.encode(e2e.PROMPT)
TOO_LARGE = e2e.encode(e2e.TOO_LARGE)
FILE_ERROR = e2e.encode(e2e.FILE_ERROR)
VERIFICATION = e2e.encode(e2e.TEXTS["verification_rule"] + e2e.TEXTS["verification"])
# A write that takes nothing is a device that takes no more.
CAUSES = {"EIO": "Input/output error", "ENOSPC": "No space left on device", "ZERO": "Input/output error"}


def big_matrix(n):
    """A well-conditioned n x n data file whose report takes many writes."""
    return "\n".join(" ".join(str((3 * i + 7 * j) % 11 - 5 + (20 if i == j else 0))
                              for j in range(n)) for i in range(n)) + "\n"


def parse_log(data):
    """The shim's records: ("W", bytes), ("R",), ("F", what), ("L", count)."""
    records, at = [], 0
    while at < len(data):
        end = data.index(b"\n", at)
        words = data[at:end].decode().split()
        at = end + 1
        if words[0] == "W":
            size = int(words[1])
            records.append(("W", data[at:at + size]))
            at += size
        elif words[0] == "F":
            records.append(("F", words[1]))
        elif words[0] == "L":
            records.append(("L", int(words[1])))
        else:
            records.append((words[0],))
    return records


def run(answers, matrix=SAMPLE, **faults):
    """Runs the program in a fresh folder with the faults asked for; returns
    (status, stdout, stderr, log records)."""
    with tempfile.TemporaryDirectory() as folder:
        if matrix is not None:
            pathlib.Path(folder, "matrix.txt").write_text(matrix)
        log = pathlib.Path(folder, "faults.log")
        environment = dict(os.environ, LD_PRELOAD=FAULTS, GJ_FAULT_LOG=str(log))
        environment.update({"GJ_FAULT_" + name.upper(): str(value) for name, value in faults.items()})
        done = subprocess.run([PROGRAM], cwd=folder, input=answers.encode(), capture_output=True,
                              timeout=120, env=environment)
        return done.returncode, done.stdout, done.stderr, parse_log(log.read_bytes() if log.exists() else b"")


def plain(answers, matrix=SAMPLE):
    """The output of the session without a fault."""
    with tempfile.TemporaryDirectory() as folder:
        pathlib.Path(folder, "matrix.txt").write_text(matrix)
        done = subprocess.run([PROGRAM], cwd=folder, input=answers.encode(), capture_output=True,
                              timeout=120)
        return done.stdout


def made(log):
    return [record[1] for record in log if record[0] == "F"]


def live_blocks(log):
    return [record[1] for record in log if record[0] == "L"]


def written(log):
    return b"".join(record[1] for record in log if record[0] == "W")


class Preloaded(unittest.TestCase):
    def setUp(self):
        # A static program, or a system without LD_PRELOAD, ignores the
        # library: then there is nothing to test here.
        _, _, _, log = run("-1\n")
        if not log:
            self.skipTest("the fault library is not loaded into the program")


class Allocation(Preloaded):
    """Every allocation of a session fails in turn: the size it belongs to
    gets the memory message (at once, or after section 4 when the product
    is the one), or, for the saved rows of the printouts, its report as
    without the fault; every other size's report is unchanged, the program
    goes on to the next prompt and ends with status 0, and nothing stays
    allocated."""

    def test_each_allocation_fails_in_turn(self):
        answers = "3 0 1 2 -1\n"
        reference = plain(answers).split(PROMPT)
        forms = set()
        for k in itertools.count(1):
            status, out, err, log = run(answers, alloc=k)
            with self.subTest(allocation=k):
                self.assertEqual(status, 0, err)
                self.assertEqual(live_blocks(log), [0])
                segments = out.split(PROMPT)
                self.assertEqual(len(segments), len(reference))
                changed = [i for i, (a, b) in enumerate(zip(segments, reference)) if a != b]
                self.assertLessEqual(len(changed), 1, "sizes changed: %s" % changed)
                if not made(log):
                    self.assertEqual(changed, [])
                    break
                if not changed:
                    forms.add("unchanged")
                    continue
                size_report = reference[changed[0]]
                if segments[changed[0]] == TOO_LARGE:
                    forms.add("message at once")
                else:
                    self.assertEqual(segments[changed[0]],
                                     size_report[:size_report.index(VERIFICATION)] + TOO_LARGE)
                    forms.add("message after section 4")
        self.assertEqual(forms, {"unchanged", "message at once", "message after section 4"})


class Writes(Preloaded):
    """A failed write ends the program with status 1 and the message on
    standard error, and nothing is written after it; writes split short or
    interrupted give the same bytes as a plain run."""

    sessions = [("3 2 -1\n", SAMPLE), ("30 -1\n", big_matrix(30))]

    def test_each_write_fails_in_turn(self):
        for (answers, matrix), error in itertools.product(self.sessions, ("EIO", "ENOSPC", "ZERO")):
            reference = plain(answers, matrix)
            for k in itertools.count(1):
                status, out, err, log = run(answers, matrix, write="%d,%s" % (k, error))
                with self.subTest(answers=answers, write=k, error=error):
                    if not made(log):
                        self.assertEqual((status, out), (0, reference))
                        self.assertGreater(k, 2)
                        break
                    self.assertEqual(status, 1)
                    self.assertEqual(err, e2e.encode(e2e.output_error(CAUSES[error])))
                    self.assertEqual(out, written(log))
                    self.assertTrue(reference.startswith(out))
                    after = log[[r[0] for r in log].index("F") + 1:]
                    self.assertNotIn("W", [r[0] for r in after])

    def test_a_write_that_takes_nothing_after_an_interrupted_one(self):
        # The interrupted write leaves EINTR in errno, and the write that
        # takes nothing says nothing more: a device that takes no more, not
        # one more interruption to retry for ever.
        answers, matrix = self.sessions[0]
        for k in (1, 2):
            with self.subTest(write=k):
                status, out, err, log = run(answers, matrix, write="%d,ZERO" % k, eintr=1)
                self.assertEqual(made(log), ["write-ZERO"])
                self.assertEqual((status, err), (1, e2e.encode(e2e.output_error(CAUSES["ZERO"]))))
                self.assertEqual(out, written(log))

    def test_a_failed_close_at_the_end(self):
        # All the output is written, and the close says it could not be
        # kept: a failure, with its cause, after the whole report.
        for answers, matrix in self.sessions:
            with self.subTest(answers=answers):
                status, out, err, log = run(answers, matrix, close=1)
                self.assertEqual(made(log), ["close-EIO"])
                self.assertEqual((status, out), (1, plain(answers, matrix)))
                self.assertEqual(err, e2e.encode(e2e.output_error(CAUSES["EIO"])))

    def test_short_and_interrupted_writes(self):
        cases = [(self.sessions[0], {"short": "one"}),
                 (self.sessions[1], {"short": "random"}),
                 (self.sessions[1], {"eintr": 1}),
                 (self.sessions[0], {"eintr": 1, "short": "one"})]
        for (answers, matrix), faults in cases:
            with self.subTest(answers=answers, **faults):
                status, out, err, log = run(answers, matrix, **faults)
                self.assertEqual((status, err), (0, b""))
                self.assertEqual(out, plain(answers, matrix))
                writes = [r for r in log if r[0] == "W"]
                if faults.get("short") == "one":
                    self.assertEqual({len(w[1]) for w in writes}, {1})


class Reads(Preloaded):
    """A failed read of the data file ends the program as a file that cannot
    be opened does, wherever the read comes; a failed read of the console
    is the end of the input."""

    def test_each_read_of_the_data_file_fails_in_turn(self):
        # 200 000 blanks first, so that each size reads the file in several
        # blocks and a read can fail part way.
        matrix = " " * 200000 + "1 2\n3 4\n"
        answers = "2 2 -1\n"
        reference = plain(answers, matrix)
        sizes_done = reference.split(PROMPT)
        for k in itertools.count(1):
            status, out, _, log = run(answers, matrix, read_data=k)
            with self.subTest(read=k):
                if not made(log):
                    self.assertEqual((status, out), (0, reference))
                    self.assertGreater(k, 8)
                    break
                self.assertEqual(status, 101)
                self.assertTrue(out.endswith(PROMPT + FILE_ERROR))
                before = out[:-len(FILE_ERROR)]
                self.assertIn(before, [PROMPT.join(sizes_done[:i]) + PROMPT for i in (1, 2)])

    def test_a_failed_console_read_ends_the_input(self):
        cases = [(1, e2e.BANNER + e2e.PROMPT + "\n"),
                 (2, e2e.report("example_2x2.txt") + "\n")]
        for k, expected in cases:
            with self.subTest(read=k):
                status, out, _, log = run("2\n", "1 2\n3 4\n", read_console=k)
                self.assertEqual(made(log), ["read-console"])
                self.assertEqual((status, out), (0, e2e.encode(expected)))

    def test_interrupted_reads(self):
        matrix = " " * 200000 + SAMPLE
        status, out, _, _ = run("3 2 -1\n", matrix, eintr=1)
        self.assertEqual((status, out), (0, plain("3 2 -1\n", matrix)))


class Terminal(Preloaded):
    """On a terminal every line reaches the screen as it ends, and the
    prompt before the program waits for the answer: each write ends with a
    text that ends a line (or with the prompt), and holds no line end before
    that text, which would be a line held back."""

    # Every text that holds a line end, as the program commits it.
    TEXTS = [e2e.encode(text) for text in e2e.TEXTS.values() if "\n" in text]

    def screen_writes(self, answers_on_terminal):
        """The program's writes to a terminal, its answers typed at each
        prompt on the same terminal, or all of them in a file
        (gauss-jordan < answers); its records of the fault library."""
        answers = (b"3\n", b"x\n", b"2\n", b"-1\n")     # one of them refused
        with tempfile.TemporaryDirectory() as folder:
            pathlib.Path(folder, "matrix.txt").write_text(SAMPLE)
            pathlib.Path(folder, "answers").write_bytes(b"".join(answers))
            log = pathlib.Path(folder, "faults.log")
            # A terminal of the "C" locale, which takes the code page 949
            # bytes as they are.
            environment = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_CTYPE")}
            environment.update(LANG="C", LD_PRELOAD=FAULTS, GJ_FAULT_LOG=str(log))
            master, slave = pty.openpty()
            attributes = termios.tcgetattr(slave)
            attributes[3] &= ~termios.ECHO
            termios.tcsetattr(slave, termios.TCSANOW, attributes)
            with open(pathlib.Path(folder, "answers"), "rb") as file:
                process = subprocess.Popen([PROGRAM], cwd=folder, stdin=slave if answers_on_terminal else file,
                                           stdout=slave, stderr=subprocess.DEVNULL, env=environment)
            os.close(slave)
            screen = b""
            if answers_on_terminal:
                for answer in answers:
                    deadline = time.monotonic() + 60
                    while not screen.endswith(PROMPT) and time.monotonic() < deadline:
                        screen += os.read(master, 65536)
                    self.assertTrue(screen.endswith(PROMPT), screen[-200:])
                    screen = b""
                    os.write(master, answer)
            else:
                # Read to the end, so that the program never waits on a full
                # terminal.
                try:
                    while os.read(master, 65536):
                        pass
                except OSError:          # the terminal's other side is closed
                    pass
            self.assertEqual(process.wait(timeout=60), 0)
            os.close(master)
            return parse_log(log.read_bytes())

    def test_lines_reach_the_screen_as_they_end(self):
        # The choice follows the output, a terminal, whatever the input is.
        for answers_on_terminal in (True, False):
            records = self.screen_writes(answers_on_terminal)
            writes = [r[1] for r in records if r[0] == "W"]
            self.assertEqual(b"".join(writes), plain("3\nx\n2\n-1\n"))
            for number, data in enumerate(writes):
                with self.subTest(answers_on_terminal=answers_on_terminal, write=number, data=data[-80:]):
                    if data.endswith(PROMPT):
                        self.assertNotIn(b"\n", data)
                        continue
                    ending = [t for t in self.TEXTS if data.endswith(t) and b"\n" not in data[:-len(t)]]
                    self.assertTrue(ending, "a write that ends elsewhere, or holds a line held back")
            # Each wait for an answer follows the prompt's own write.
            for before, record in zip(records, records[1:]):
                if record[0] == "R":
                    self.assertEqual(before[0], "W")
                    self.assertTrue(before[1].endswith(PROMPT))


def main():
    global PROGRAM, FAULTS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--faults", required=True)
    options, rest = parser.parse_known_args()
    PROGRAM = os.path.abspath(options.program)
    FAULTS = os.path.abspath(options.faults)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
