"""Running a host: each input in its own folder, its reports read into a result record
(_result.json)."""
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from .equilibrium import balance
from .reports import (control_record, parse_cas, parse_echo, parse_out, parse_plate_heads,
                      read_control)


VOLATILE = re.compile(r'Date:|Time:|Execution Time|processing\s*:')
OWN_FILES = ('_host.txt', '_result.json')
# What the run log says of an input that the reader refuses or warns about, or of a row whose
# ground is not the top of the soil: a generated file that draws any of these is a fault of
# the generator.
INPUT_PROBLEM = re.compile(r'INPUT ERROR|INPUT WARNINGS|\*\* WARNING \*\* LINE|'
                           r'HEAD DEPTH \+ FREE LENGTH|ERROR IN ANALYSIS')


def normalized_digest(path, folder):
    """A digest of a report with its date, time and timing lines left out and the run
    folder's path replaced, so that two runs of the same analysis give the same digest."""
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        data = f.read()
    data = data.replace(os.path.abspath(folder).encode(), b'<RUN>')
    for ln in data.split(b'\n'):
        if VOLATILE.search(ln.decode('latin-1')):
            continue
        h.update(ln)
        h.update(b'\n')
    return h.hexdigest()


def run_one(host, datpath, folder, timeout):
    """Runs one input in its own folder and reads its reports; the result as a dict, also
    written to the folder's _result.json."""
    stem = os.path.splitext(os.path.basename(datpath))[0]
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    shutil.copy(datpath, folder)
    fem = os.path.splitext(datpath)[0] + '.fem'
    if os.path.exists(fem):
        shutil.copy(fem, folder)
    env = dict(os.environ, OMP_NUM_THREADS='1')
    t0 = time.time()
    timed_out = False
    with open(os.path.join(folder, '_host.txt'), 'wb') as log:
        p = subprocess.Popen([os.path.abspath(host), stem + '.dat'], cwd=folder, env=env,
                             stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                             start_new_session=True)
        try:
            rc = p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            timed_out = True
            p.send_signal(signal.SIGTERM)    # the host ends the run cleanly (status 4)
            try:
                rc = p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                rc = p.wait()
    elapsed = time.time() - t0
    iunits, ndim = read_control(datpath)

    def read(ext):
        try:
            with open(os.path.join(folder, stem + ext), errors='replace') as f:
                return f.read()
        except OSError:
            return ''

    outcomes = parse_cas(read('.cas'))
    tables = parse_out(read('.out'), ndim)
    heads, lf, springs = parse_echo(read('.echo'), ndim)
    ctl = control_record(datpath)
    moving = bool(ctl and ctl[17] == 1)
    final = {}
    for heading, label, code, text in outcomes:
        if label == 'ANALYSIS DUE TO TOTAL LOAD':
            final[heading] = (code, text)
    analyses = {}
    for key, t in tables.items():
        heading = key.split(' / ')[0]
        code, text = final.get(heading, (None, ''))
        a = dict(disp=t['disp'], load=t['load'], outcome=code, text=text)
        if code is not None and ' / ' not in key:
            # a completed analysis, or a partial result ("SOLUTION AT x %"): the last state
            # the analysis printed, which must balance the load it names
            e, note = balance(t, heads, lf, ndim, iunits == 2, springs, moving)
            a['eq' if code == 1 else 'eq_partial'] = e
            if t.get('capsoil'):
                a['capsoil'] = t['capsoil']
            if note:
                a['eq_note'] = note
        analyses[key] = a
    for heading, (code, text) in final.items():
        analyses.setdefault(heading, dict(disp=None, load=None, outcome=code, text=text))
    if os.path.exists(fem) and final:
        # A plate cap has no Table L: its pile heads stand for the cap's displacements, those
        # of the last analysis (the plate program's listing holds the last one's).
        heading = list(final)[-1]
        code, text = final[heading]
        for q, h in enumerate(parse_plate_heads(read('.fel')), 1):
            analyses['%s / PLATE PILE %d' % (heading, q)] = dict(disp=h, load=None,
                                                                 outcome=code, text=text)
    problems = [ln.strip() for ln in read('.log').splitlines() if INPUT_PROBLEM.search(ln)]
    digests = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name in OWN_FILES or not os.path.isfile(path):
            continue
        digests[name] = normalized_digest(path, folder)
    res = dict(file=stem, host=os.path.abspath(host), exit=rc, timeout=timed_out,
               elapsed=round(elapsed, 3), ndim=ndim, si=iunits == 2, moving=moving,
               outcomes=[list(o) for o in outcomes], analyses=analyses, digests=digests,
               input_problems=problems[:10], dat=digests.get(stem + '.dat'))
    with open(os.path.join(folder, '_result.json'), 'w') as f:
        json.dump(res, f, indent=1, sort_keys=True)
    return res


def run_all(jobs, nproc, progress=True):
    """jobs: [(label, host, datpath, folder, timeout)]; runs them nproc at a time."""
    done = 0
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=nproc) as ex:
        futs = [ex.submit(run_one, h, d, f, t) for _, h, d, f, t in jobs]
        for fut in concurrent.futures.as_completed(futs):
            results.append(fut.result())
            done += 1
            if progress and (done % 25 == 0 or done == len(jobs)):
                print('  %d of %d runs done' % (done, len(jobs)), file=sys.stderr)
    return results
