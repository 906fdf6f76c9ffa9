"""Comparing two hosts: the report of a run (stdout, report.json, report.csv)."""
import csv
import json
import os
import re
import sys

from .results import completed, done_analyses, load_results, outcome_summary, status_of


COMPONENTS = {2: ['X', 'Y', 'RZ'], 3: ['X', 'Y', 'Z', 'RX', 'RY', 'RZ']}
EQ_LIMIT = 1.0e-4   # TOLCAP of the corpus's cases


def disp_change(a, b, ndim, si):
    """The largest change of a cap displacement between two analyses: (relative, absolute,
    component). Translations are measured against the largest translation of the two (at
    least 1.0E-4 in, 2.54E-6 m: a cap that barely moves has no figure to compare with),
    rotations against the largest rotation, or the largest translation over a lever of
    120 in (3 m) when the rotations are smaller than that (a cap that barely turns)."""
    names = COMPONENTS[ndim]
    if not a or not b or len(a) < len(names) or len(b) < len(names):
        return None
    unit_len, floor = (3.0, 2.54e-6) if si else (120.0, 1.0e-4)
    rot = [i for i, n in enumerate(names) if n.startswith('R')]
    tr = [i for i in range(len(names)) if i not in rot]
    tmax = max([abs(v) for i in tr for v in (a[i], b[i])] + [floor])
    rmax = max(max(abs(v) for i in rot for v in (a[i], b[i])), tmax / unit_len)
    best = (0.0, 0.0, names[0])
    for i, n in enumerate(names):
        d = abs(a[i] - b[i])
        ref = rmax if i in rot else tmax
        rel = d / ref if ref > 0 else (0.0 if d == 0 else float('inf'))
        if (rel, d) > best[:2]:
            best = (rel, d, n)
    return best


def worst_eq(results, key='eq'):
    """[(imbalance, kind, file, analysis, residual)] of the analyses checked (key 'eq' the
    completed ones, 'eq_partial' the partial results), largest first; the residual in lb or
    kN (force), lb-in or kN-m (moment) when the results hold it."""
    out = []
    for stem, r in results.items():
        for k, a in r['analyses'].items():
            e = a.get(key)
            if isinstance(e, list):
                out.append((e[0], 'force', stem, k, e[2] if len(e) > 2 else None))
                out.append((e[1], 'moment', stem, k, e[3] if len(e) > 3 else None))
    out.sort(key=lambda x: (x[0], x[2], x[3], x[1]), reverse=True)
    return out


def eq_counts(results, key='eq'):
    n = {'checked': 0, 'with the cap soil table': 0, 'cap springs (not checked)': 0,
         'tables incomplete': 0, 'above %g' % EQ_LIMIT: 0}
    for r in results.values():
        for k, a in r['analyses'].items():
            if key not in a:
                continue
            e = a[key]
            if e == 'cap springs':
                n['cap springs (not checked)'] += 1
            elif e is None:
                n['tables incomplete'] += 1
            else:
                n['checked'] += 1
                if a.get('capsoil'):
                    n['with the cap soil table'] += 1
                if max(e[:2]) > EQ_LIMIT:
                    n['above %g' % EQ_LIMIT] += 1
    return n


def eq_notes(results):
    """[(file, analysis, note)] of the checks that took a sign from the balance."""
    return sorted((stem, k, a['eq_note']) for stem, r in results.items()
                  for k, a in r['analyses'].items() if a.get('eq_note'))


def breakdown(results, tags):
    """Per tag value, the files that did not complete: {tag: {value: [failed, total]}}."""
    out = {}
    for stem, r in results.items():
        t = tags.get(stem)
        if not t:
            continue
        for key, val in t.items():
            if key in ('rows',):
                continue
            cell = out.setdefault(key, {}).setdefault(str(val), [0, 0])
            cell[1] += 1
            if not completed(r):
                cell[0] += 1
    return out


def step_spread(results):
    """For the files that differ only in their load step or pile tolerance (a name that ends
    in _step<f> or holds _tol<...>_), the largest difference of a cap displacement between any
    two runs that complete, measured as disp_change does, largest first."""
    groups = {}
    for stem, r in results.items():
        key = re.sub(r'_tol[^_]*', '', re.sub(r'_step[0-9.]+', '', stem))
        if key != stem:
            groups.setdefault(key, []).append(r)
    out = []
    for key, rs in sorted(groups.items()):
        if len(rs) < 2:
            continue
        done = [r for r in rs if completed(r)]
        best = None
        for i, a in enumerate(done):
            for b in done[i + 1:]:
                for k in sorted(done_analyses(a) & done_analyses(b)):
                    c = disp_change(a['analyses'][k]['disp'], b['analyses'][k]['disp'],
                                    a['ndim'], a.get('si'))
                    if c and (best is None or c[:2] > best[0][:2]):
                        best = (c, k)
        entry = dict(model=key, runs=len(rs), completed=len(done), rel=0.0, abs=0.0,
                     component='', analysis='')
        if best:
            (rel, ab, comp), k = best
            entry.update(rel=rel, abs=ab, component=comp, analysis=k)
        out.append(entry)
    out.sort(key=lambda e: (e['rel'], e['abs'], e['runs'] - e['completed']), reverse=True)
    return out


def report(outdir, out=sys.stdout, only=None):
    """Writes the report of the runs in outdir (of the files in only, when given); returns
    the exit status (1 when a file or an analysis that completes on the base does not
    complete on the new host)."""
    new = load_results(outdir, 'new', only)
    base = load_results(outdir, 'base', only)
    tags = {}
    mpath = os.path.join(outdir, 'corpus.json')
    if os.path.exists(mpath):
        with open(mpath) as f:
            tags = json.load(f).get('files', {})
    hosts = {}
    for label, rs in (('base', base), ('new', new)):
        if rs:
            hosts[label] = sorted({r['host'] for r in rs.values()})
    p = lambda *a: print(*a, file=out)
    rep = dict(hosts=hosts, files=len(new), status={}, timing={})
    p('corpus run in %s: %d files' % (outdir, len(new)))
    for label, rs in (('base', base), ('new', new)):
        if not rs:
            continue
        counts = {}
        for r in rs.values():
            counts[status_of(r)] = counts.get(status_of(r), 0) + 1
        ana = sum(len(done_analyses(r)) for r in rs.values())
        tot = sum(len(r['analyses']) for r in rs.values())
        rep['status'][label] = counts
        secs = sum(r['elapsed'] for r in rs.values())
        slow = max(rs.values(), key=lambda r: r['elapsed'])
        rep['timing'][label] = dict(total_run_seconds=round(secs, 1),
                                    slowest=[slow['file'], slow['elapsed']])
        p('%-4s %s' % (label, ', '.join(hosts[label])))
        p('     status: %s' % ', '.join('%s: %d' % kv for kv in sorted(counts.items())))
        p('     analyses completed in full: %d of %d; run time %.1f s in all, slowest %s %.2f s'
          % (ana, tot, secs, slow['file'], slow['elapsed']))
        probs = [s for s, r in rs.items() if r.get('input_problems')]
        if probs:
            p('     input refused or warned about: %d files (%s)' % (len(probs),
                                                                       ', '.join(probs[:5])))
        rep.setdefault('input_problems', {})[label] = probs
    # every file whose outcome differs
    rows_csv = []
    diffs, regress, changes, identical, differing = [], [], [], [], []
    for stem in sorted(set(new) | set(base)):
        a, b = base.get(stem), new.get(stem)
        row = dict(file=stem, base_status=status_of(a) if base else '',
                   new_status=status_of(b), base_failed=outcome_summary(a) if base else '',
                   new_failed=outcome_summary(b), change_rel='', change_abs='', component='',
                   analysis='', identical='', base_eq='', new_eq='', base_eq_partial='',
                   new_eq_partial='',
                   base_seconds=a['elapsed'] if a else '', new_seconds=b['elapsed'] if b else '')
        for label, r in (('base', a), ('new', b)):
            if r:
                for key, col in (('eq', '_eq'), ('eq_partial', '_eq_partial')):
                    es = [max(x[key][:2]) for x in r['analyses'].values()
                          if isinstance(x.get(key), list)]
                    row[label + col] = '%.3g' % max(es) if es else ''
        rows_csv.append(row)
        if not base or a is None or b is None:
            continue
        da, db = done_analyses(a), done_analyses(b)
        lost = sorted(da - db)
        if status_of(a) != status_of(b) or da != db:
            diffs.append(dict(file=stem, base=status_of(a), new=status_of(b),
                              base_failed=outcome_summary(a), new_failed=outcome_summary(b),
                              lost=lost, gained=sorted(db - da)))
        if (completed(a) and not completed(b)) or lost:
            regress.append(stem)
        best = None
        for k in sorted(da & db):
            c = disp_change(a['analyses'][k]['disp'], b['analyses'][k]['disp'], a['ndim'],
                            a.get('si'))
            if c and (best is None or c[:2] > best[0][:2]):
                best = (c, k)
        if best:
            (rel, ab, comp), k = best
            changes.append(dict(file=stem, analysis=k, component=comp, rel=rel, abs=ab,
                                base=a['analyses'][k]['disp'], new=b['analyses'][k]['disp']))
            row.update(change_rel='%.3g' % rel, change_abs='%.6g' % ab, component=comp,
                       analysis=k)
        same = a['digests'] == b['digests']
        row['identical'] = 'yes' if same else 'no'
        (identical if same else differing).append(stem)
    changes.sort(key=lambda c: (c['rel'], c['abs']), reverse=True)
    if base:
        p('')
        p('files whose outcome differs: %d' % len(diffs))
        for d in diffs:
            p('  %s: base %s -> new %s' % (d['file'], d['base'], d['new']))
            if d['base_failed']:
                p('      base: %s' % d['base_failed'])
            if d['new_failed']:
                p('      new:  %s' % d['new_failed'])
            if d['gained'] and not d['base_failed']:
                p('      completed on the new host only: %s' % '; '.join(d['gained']))
        p('')
        p('completed on the base, not on the new host: %d%s' % (
            len(regress), (' (%s)' % ', '.join(regress)) if regress else ''))
        p('')
        moved = [c for c in changes if c['abs'] > 0]
        p('largest change of a cap displacement among the analyses completed on both '
          '(%d files compared, %d with a change), top 20:' % (len(changes), len(moved)))
        if moved:
            p('  %10s %12s %-3s  %s' % ('relative', 'absolute', 'dof', 'file / analysis'))
        for c in moved[:20]:
            p('  %10.3g %12.5g %-3s  %s / %s' % (c['rel'], c['abs'], c['component'], c['file'],
                                               c['analysis']))
        p('')
        p('byte-identical apart from date and time lines: %d of %d files run on both'
          % (len(identical), len(identical) + len(differing)))
        if differing:
            p('  differing: %s%s' % (', '.join(differing[:30]),
                                     ' ...' if len(differing) > 30 else ''))
    for key, what, rkey in (('eq', 'the completed analyses', 'equilibrium'),
                            ('eq_partial', 'the partial results ("SOLUTION AT x %")',
                             'equilibrium_partial')):
        for label, rs in (('base', base), ('new', new)):
            if not rs:
                continue
            w = worst_eq(rs, key)
            cnt = eq_counts(rs, key)
            if key == 'eq_partial' and not sum(cnt.values()):
                continue
            p('')
            p('equilibrium of the pile heads (and the cap\'s soil) against the cap load, %s, '
              '%s: %s' % (what, label, ', '.join('%s %d' % kv for kv in cnt.items())))
            if w:
                p('  %10s %-6s %12s  %s' % ('relative', '', 'residual', 'file / analysis'))
            for e, kind, stem, k, res in w[:10]:
                p('  %10.3g %-6s %12s  %s / %s' % (e, kind, '' if res is None else
                                                  '%.4g' % res, stem, k))
            rep.setdefault(rkey, {})[label] = dict(counts=cnt, worst=[list(x) for x in w[:20]])
            if key == 'eq':
                notes = eq_notes(rs)
                if notes:
                    p('  signs taken from the balance: %d analyses (report.json)' % len(notes))
                    rep.setdefault('equilibrium_notes', {})[label] = notes
    for label, rs in (('base', base), ('new', new)):
        spread = step_spread(rs)
        if not spread:
            continue
        rep.setdefault('step_spread', {})[label] = spread
        p('')
        p('the same model at several load steps or tolerances, %s: largest spread of a cap '
          'displacement among the runs that complete (%d models), top 10:' % (label,
                                                                             len(spread)))
        for sp in spread[:10]:
            p('  %10.3g %12.5g %-3s  %s / %s (%d runs complete of %d)' % (
                sp['rel'], sp['abs'], sp['component'], sp['model'], sp['analysis'],
                sp['completed'], sp['runs']))
    for label, rs in (('base', base), ('new', new)):
        if not rs or not tags:
            continue
        bd = breakdown(rs, tags)
        rep.setdefault('not_completed_by_tag', {})[label] = bd
        failed = {}
        for stem, r in sorted(rs.items()):
            if not completed(r) and stem in tags:
                failed.setdefault(tags[stem].get('family', ''), []).append(
                    [stem, tags[stem].get('feature', ''), outcome_summary(r) or status_of(r)])
        rep.setdefault('not_completed', {})[label] = failed
        fams = sorted(((v[0], k) for k, v in bd.get('family', {}).items() if v[0]),
                      reverse=True)
        if fams:
            p('')
            p('files not completed on %s, by family: %s' % (
                label, ', '.join('%s %d/%d' % (k, n, bd['family'][k][1]) for n, k in fams)))
            for key in ('ndim', 'units', 'criterion', 'cap', 'movement', 'step', 'tol',
                        'loads', 'head', 'feature'):
                vals = bd.get(key, {})
                txt = ', '.join('%s %d/%d' % (v, n[0], n[1]) for v, n in sorted(vals.items())
                                if n[0])
                if txt:
                    p('  by %s: %s' % (key, txt))
    rep.update(outcome_differs=diffs, regressions=regress, top_changes=changes[:20],
               changes=changes, identical=identical, differing=differing)
    with open(os.path.join(outdir, 'report.json'), 'w') as f:
        json.dump(rep, f, indent=1, sort_keys=True)
    with open(os.path.join(outdir, 'report.csv'), 'w', newline='') as f:
        wr = csv.DictWriter(f, fieldnames=list(rows_csv[0].keys()) if rows_csv else ['file'])
        wr.writeheader()
        for r in rows_csv:
            wr.writerow(r)
    p('')
    p('report: %s, %s' % (os.path.join(outdir, 'report.json'),
                          os.path.join(outdir, 'report.csv')))
    return 1 if regress else 0
