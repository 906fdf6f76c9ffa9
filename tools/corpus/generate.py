"""Writing a corpus: the files of a family set and their manifest corpus.json."""
import json
import os
import re

from .build import build
from .families import FAMILY_SETS, set_name


def generate(outdir, count=320, seed=1, families_set='default'):
    """Writes the corpus of a family set of FAMILY_SETS (or of a former name of one): 'default'
    the hand-written families and the sampled models up to count (drawn with seed); any other
    set its own families alone (count and seed not used)."""
    families_set = set_name(families_set)
    os.makedirs(outdir, exist_ok=True)
    make_set, _ = FAMILY_SETS[families_set]
    items = make_set(count, seed)
    stems = [stem for stem, _ in items]
    if len(set(stems)) != len(stems):
        raise ValueError('two models of one name: %s' % sorted(
            {x for x in stems if stems.count(x) > 1}))
    for name in os.listdir(outdir):
        if name.endswith('.dat') or name.endswith('.fem'):
            os.remove(os.path.join(outdir, name))
    manifest = {}
    for stem, plan in items:
        text = plan['text'] if 'text' in plan else build(plan).text()
        with open(os.path.join(outdir, stem + '.dat'), 'w') as f:
            f.write(text)
        if 'fem' in plan:   # the plate model file of a flexible cap, beside its input
            with open(os.path.join(outdir, stem + '.fem'), 'w') as f:
                f.write(plan['fem'])
        manifest[stem] = plan['tags'] if 'tags' in plan else plan_tags(stem, plan)
    head = dict(seed=seed, count=len(manifest), files=manifest)
    if families_set != 'default':
        head = dict(families=families_set, count=len(manifest), files=manifest)
    with open(os.path.join(outdir, 'corpus.json'), 'w') as f:
        json.dump(head, f, indent=1, sort_keys=True)
    return sorted(manifest)


def plan_tags(stem, plan):
    """What a model holds, for the report's break-downs."""
    fam = plan.get('family') or ('sampled' if stem.startswith('s') and stem[1:5].isdigit()
                                 else re.sub(r'_(step|H|V|lev|seg|tol)[^_]*', '', stem))
    cap = plan.get('cap')
    capkind = 'free' if not cap else ('embedded' if cap['opt'] == 1 else
                                      'springs' if cap['rec2'][0] == 1 else 'hyperbolic')
    mv = plan.get('movement')
    if mv is None:
        move = 'none'
    else:
        ys = any(p[1] for p in mv)
        zs = any(p[2] for p in mv)
        move = 'yz' if ys and zs else 'y' if ys else 'z' if zs else 'zero'
    cases = plan['cases']
    kinds = set()
    for c in cases:
        if 'disp' in c:
            kinds.add('disp')
        elif c.get('dist'):
            kinds.add('dist')
        elif c.get('istatic', 1) == 0:
            kinds.add('cyclic')
        elif c.get('M'):
            kinds.add('latmom')
        elif c.get('H') or c.get('Hz'):
            kinds.add('lat' if not c.get('V') else 'vertlat')
        elif c.get('My') or c.get('Mx'):
            kinds.add('latmom')
        elif not c.get('V'):
            kinds.add('none')
        else:
            kinds.add('vert')
    if plan.get('combos'):
        kinds.add('combo')
    tags = dict(family=fam, ndim=plan.get('ndim', 3), units='SI' if plan.get('si') else 'US',
                criterion=plan.get('soil', [(4,)])[0][0], cap=capkind, movement=move,
                step=cases[0].get('facinc', 1.0), tol=plan.get('tol', 1.0e-6),
                loads='+'.join(sorted(kinds)), head=plan.get('head', 'fixed'),
                rows=len(plan['rows']))
    if plan.get('feature'):
        tags['feature'] = plan['feature']
    return tags
