"""The program in a pseudo-terminal, as a person meets it in a terminal
window."""
import os
import pty
import select
import signal
import time

import texts


def environment(lang):
    """The environment of a terminal whose locale is LANG=lang (None: no
    LANG), with no LC_ALL or LC_CTYPE to override it."""
    env = {k: v for k, v in os.environ.items() if k not in ("LANG", "LC_ALL", "LC_CTYPE")}
    env.update(TERM="xterm", WINEDEBUG="-all")
    if lang is not None:
        env["LANG"] = lang
    return env


def on_terminal(command, folder, answers=(), piped=None, output=None, ahead=b"", env=None,
                timeout=60):
    """Runs command in folder in a new pseudo-terminal: standard output and
    error on the terminal (standard output in the file `output`, if given),
    standard input the terminal too (or a pipe holding `piped`). Each answer
    is typed when one more prompt has shown, in either encoding; `ahead` is
    typed at once, before the program has written anything. Returns (exit
    status, everything the terminal showed)."""
    pipe = os.pipe() if piped is not None else None
    pid, master = pty.fork()
    if pid == 0:
        try:
            # A shell starts a command at the terminal with these signals at
            # their defaults; this process may have them ignored (Python
            # ignores SIGPIPE, a background job SIGINT and SIGQUIT), and an
            # ignored signal stays ignored across exec.
            for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGPIPE):
                signal.signal(number, signal.SIG_DFL)
            os.chdir(folder)
            if pipe is not None:
                os.dup2(pipe[0], 0)
                os.close(pipe[0])
                os.close(pipe[1])
            if output is not None:
                fd = os.open(output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
                os.dup2(fd, 1)
            os.execvpe(command[0], command, env if env is not None else environment("C.UTF-8"))
        finally:
            os._exit(127)
    if pipe is not None:
        os.close(pipe[0])
        os.write(pipe[1], piped)
        os.close(pipe[1])
    os.write(master, ahead)
    # The prompt's last space left out: Wine's console draws it as a move
    # of the cursor.
    prompt = texts.PROMPT.rstrip()
    prompts = (prompt.encode("utf-8"), texts.cp949(prompt))
    screen, typed, deadline = b"", 0, time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:   # the terminal closed: every process on it ended
                chunk = b""
            if not chunk:
                break
            screen += chunk
        if typed < len(answers) and sum(screen.count(p) for p in prompts) > typed:
            os.write(master, answers[typed])
            typed += 1
    else:
        os.kill(pid, signal.SIGKILL)
    _, status = os.waitpid(pid, 0)
    os.close(master)
    return os.waitstatus_to_exitcode(status), screen
