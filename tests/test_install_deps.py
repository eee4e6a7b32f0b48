#!/usr/bin/env python3
"""test_install_deps.py - tools/install-deps while another install holds
the package manager's lock: it waits, says so once, and installs once the
lock is free; it gives up after its wait, with apt-get's message and its
own. apt-get is a stand-in on the PATH that says what Debian's says while
the lock is held, for as many calls as it is told, and notes each call.

    python3 tests/test_install_deps.py tools/install-deps
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else 'tools/install-deps')

# Debian 12's apt-get, refused the lock.
FAKE_APT_GET = """#!/bin/sh
echo "$*" >> "$FAKE_DIR/calls"
count=$(cat "$FAKE_DIR/refusals" 2>/dev/null || echo 0)
if [ "$FAKE_LOCKED" = always ] || [ "$count" -lt "$FAKE_LOCKED" ]; then
    echo $((count + 1)) > "$FAKE_DIR/refusals"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
exit 0
"""


class WaitsForTheLock(unittest.TestCase):
    def run_tool(self, locked, wait):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        bin_dir = os.path.join(folder, 'bin')
        os.mkdir(bin_dir)
        # Only what the tool itself runs: no firefox-esr, so that the part
        # "firefox" is missing and asked of apt-get.
        for tool in ('id', 'grep', 'sed', 'sleep', 'cat', 'mktemp', 'rm', 'head', 'locale'):
            found = shutil.which(tool)
            if found:
                os.symlink(found, os.path.join(bin_dir, tool))
        fake = os.path.join(bin_dir, 'apt-get')
        with open(fake, 'w') as out:
            out.write(FAKE_APT_GET)
        os.chmod(fake, 0o755)
        env = {'PATH': bin_dir, 'FAKE_DIR': folder, 'FAKE_LOCKED': str(locked), 'INSTALL_DEPS_LOCK_POLL': '1',
               'INSTALL_DEPS_LOCK_WAIT': str(wait), 'TMPDIR': folder}
        done = subprocess.run(['/bin/sh', TOOL, 'firefox'], env=env, capture_output=True, text=True, timeout=60)
        calls_file = os.path.join(folder, 'calls')
        calls = []
        if os.path.exists(calls_file):
            with open(calls_file) as kept:
                calls = kept.read().splitlines()
        return done, calls

    def setUp(self):
        if os.getuid() != 0:
            self.skipTest('the tool installs only as root')

    def test_waits_and_installs_once_the_lock_is_free(self):
        done, calls = self.run_tool(locked=2, wait=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(calls, ['update -qq'] * 3 + ['install -y -qq firefox-esr'])
        said = [line for line in done.stderr.splitlines() if 'waiting' in line]
        self.assertEqual(said, ["install-deps: another install holds the package manager's lock "
                                "(held by process 4242 (apt-get)); waiting for it, up to 30 s"])

    def test_gives_up_after_its_wait(self):
        done, calls = self.run_tool(locked='always', wait=2)
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(calls, ['update -qq'] * 3)
        self.assertIn('E: Could not get lock /var/lib/dpkg/lock-frontend', done.stderr)
        self.assertTrue(done.stderr.rstrip().endswith(
            "install-deps: the package manager's lock was still held after 2 s"), done.stderr)


if __name__ == '__main__':
    unittest.main()
