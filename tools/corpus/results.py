"""The result records of a run (_result.json, written by the runner): loading them, and what
they say of a run's outcome."""
import json
import os


def completed(res):
    return res is not None and res['exit'] == 0 and not res['timeout']


def done_analyses(res):
    """The analyses (keys) that completed in full."""
    if res is None:
        return set()
    return {k for k, a in res['analyses'].items() if a['outcome'] == 1}


def status_of(res):
    if res is None:
        return 'not run'
    if res['timeout']:
        return 'timeout'
    if res['exit'] < 0:
        return 'signal %d' % -res['exit']
    return 'exit %d' % res['exit']


def outcome_summary(res):
    if res is None:
        return ''
    parts = []
    for k, a in sorted(res['analyses'].items()):
        if ' / ' in k or a['outcome'] == 1:
            continue
        parts.append('%s: %s %s' % (k, a['outcome'], a['text']))
    return '; '.join(parts)


def load_results(outdir, label, only=None):
    res = {}
    base = os.path.join(outdir, label)
    if not os.path.isdir(base):
        return res
    for stem in sorted(os.listdir(base)):
        if only is not None and stem not in only:
            continue
        path = os.path.join(base, stem, '_result.json')
        if os.path.exists(path):
            with open(path) as f:
                res[stem] = json.load(f)
    return res
