"""The families of issue 42 (gen --families issue42): one load component alone, soil movement
with no cap load, small lateral loads, few cap iterations."""
import math

from ..example import Example
from ..soil import CRITERIA
from ..units import fnum
from .stock import (ELASTIC150, SAND, SOFT_CLAY_120, STIFF_CLAY, STIFF_CLAY_120, WEAK_ROCK,
                    grid, kips)
from .sweep import (CRIT_SHORT, PAIRS10, PAIRS2, PAIRS4, PLAN_KEY, STEPS42, Sweeps,
                    components, criterion_soil, load9, mag)


def issue42_families():
    """The models of issue 42 and the families it asks for: (file stem, plan), where a plan
    built from an example holds its text and its manifest tags."""
    w = Sweeps()
    add, add_text, sweep, example_sweep = w.add, w.add_text, w.sweep, w.example_sweep
    out = w.out

    # ---- item 0: a moment alone ---------------------------------------------------------
    ex = Example('single_pile_elastic_us')
    example_sweep(ex, 'm0_single_pile_elastic_us_MZ1E6', 'i0_moment_alone_example',
                  'MZ alone', 'THE EXAMPLE UNDER A MOMENT OF 1.0E6 LB-IN ABOUT Z ALONE',
                  [load9('MZ', 1.0e6)], 'MOMENT 1.0E6 LB-IN ABOUT Z, NOTHING ELSE',
                  pairs=PAIRS10, kinds='moment')
    shafts = dict(sec='shaft36', length=40, nseg=40, kind=2, soil=[(9, None, WEAK_ROCK)])
    for ndim, rows, tag in ((2, [(0.0, 0.0, 2, 9.0)], '2d_row_npile2'),
                            (3, [(0.0, -4.5, 0.0, 90.0), (0.0, 4.5, 0.0, 90.0)], '3d_twin')):
        for tolcap in (1.0e-4, 1.0e-6):
            sweep('m0_shafts36_weakrock_%s_MZ2E6%s' % (tag, '' if tolcap == 1.0e-4 else
                                                      '_tolcap1e-06'),
                  pairs=[(st, 1.0) for st in STEPS42], family='i0_moment_alone_shafts',
                  feature='MZ alone, TOLCAP %g' % tolcap,
                  title='%s: TWO FIXED 36 IN DRILLED SHAFTS 40 FT IN WEAK ROCK AT Y = 0, MOMENT'
                  % ('2-D ROW OF NPILE 2' if ndim == 2 else '3-D TWIN'), ndim=ndim, rows=rows,
                  cases=[dict(name='2.0E6 LB-IN ABOUT Z ALONE', M=2.0e6, tolcap=tolcap)],
                  **shafts)
    ex = Example('group3x2_clay_sand_si')
    example_sweep(ex, 'm0_group3x2_clay_sand_si_MX500', 'i0_torque_alone_group3x2',
                  'MX alone', 'THE EXAMPLE UNDER A TORQUE OF 500 KN-M ALONE',
                  [load9('MX', 500.0)], 'TORQUE 500 KN-M ABOUT X, NOTHING ELSE',
                  pairs=PAIRS10, kinds='moment')

    # ---- item 1: a 2-D pile in moving clay with no load ---------------------------------
    pile24 = dict(sec='pipe24', length=60, rows=[(0.0, 0.0, 1, 0.0)], ndim=2)
    uniform05 = [(0.0, 0.5, 0.0), (120.0, 0.5, 0.0)]
    for soil, nseg, tag in ((SOFT_CLAY_120, 100, 'softclay'), (SOFT_CLAY_120, 60, 'softclay'),
                            (STIFF_CLAY_120, 60, 'stiffclay')):
        sweep('m1_2d_pipe24_%s_seg%d_move05' % (tag, nseg), pairs=PAIRS10,
              family='i1_move_noload_2d_pipe24', feature='uniform movement, no load, %s' % tag,
              title='2-D ROW OF ONE FIXED 24 IN PIPE 60 FT IN %s, SOIL MOVING 0.5 IN, NO LOAD'
              % CRITERIA[soil[0]].upper(), nseg=nseg, soil=[soil], movement=uniform05,
              cases=[dict(name='NO LOAD ON THE CAP, SOIL MOVING 0.5 IN ALONG Y')], **pile24)
    for crit, soil, axial, ndim, tag in ((4, (4, None, SAND), 'gen', 2, '2d_sand'),
                                         (12, (12, None, ELASTIC150), 'user', 2, '2d_elastic'),
                                         (5, (5, None, None), 'user', 2, '2d_userpy'),
                                         (1, SOFT_CLAY_120, 'gen', 3, '3d_softclay')):
        p = dict(pile24, ndim=ndim, rows=[(0.0, 0.0, 1, 0.0)] if ndim == 2 else
                 [(0.0, 0.0, 0.0, 90.0)])
        sweep('m1_pipe24_%s_seg60_move05' % tag, pairs=PAIRS2, family='i1_move_noload_twins',
              feature='uniform movement, no load, %s' % CRITERIA[crit],
              title='%d-D TWIN: FIXED 24 IN PIPE 60 FT IN %s, SOIL MOVING 0.5 IN, NO LOAD'
              % (ndim, CRITERIA[crit].upper()), nseg=60, soil=[soil], axial=axial,
              movement=uniform05, cases=[dict(name='NO LOAD ON THE CAP, SOIL MOVING 0.5 IN')],
              **p)

    # ---- item 2: small lateral loads on 2-D clay models ---------------------------------
    for soil, tag in ((STIFF_CLAY_120, 'stiffclay'), (SOFT_CLAY_120, 'softclay')):
        sweep('m2_2d_pipe24_%s_H200' % tag, pairs=PAIRS10, family='i2_small_lateral_pipe24',
              feature='200 lb lateral, %s' % tag,
              title='2-D ROW OF ONE FIXED 24 IN PIPE 60 FT IN %s, 200 LB LATERAL'
              % CRITERIA[soil[0]].upper(), nseg=100, soil=[soil],
              cases=[dict(name='200 LB LATERAL', H=200.0)], **pile24)
        sweep('m2_3d_pipe24_%s_H200' % tag, pairs=PAIRS2, family='i2_small_lateral_3d_twins',
              feature='200 lb lateral, %s' % tag,
              title='3-D TWIN: ONE FIXED 24 IN PIPE 60 FT IN %s, 200 LB LATERAL'
              % CRITERIA[soil[0]].upper(), sec='pipe24', length=60, nseg=100,
              rows=[(0.0, 0.0, 0.0, 90.0)], soil=[soil],
              cases=[dict(name='200 LB LATERAL', H=200.0)])
    bent = dict(sec='hp14', length=60, nseg=60, level=-3.0, soil=[STIFF_CLAY_120])
    for opt in (1, 0):
        cap = dict(opt=1, dims=(10.0, 10.0, 3.0)) if opt else None
        ctag = 'embcap' if opt else 'nocap'
        sweep('m2_2d_bent_hp14_%s_H300' % ctag, pairs=PAIRS10, family='i2_small_lateral_bent',
              feature='300 lb lateral, %s' % ('embedded cap' if opt else 'no cap'),
              title='2-D BENT: 2 ROWS OF HP14X73 AT Y +-3 FT, HEADS 3 FT DOWN, STIFF CLAY, %s'
              % ('CAP EMBEDDED' if opt else 'NO CAP'), ndim=2,
              rows=[(-3.0, 0.0, 1, 0.0), (3.0, 0.0, 1, 0.0)], cap=cap,
              cases=[dict(name='300 LB LATERAL', H=300.0)], **bent)
        sweep('m2_3d_bent_hp14_%s_H300' % ctag, pairs=PAIRS2,
              family='i2_small_lateral_3d_twins',
              feature='300 lb lateral, %s' % ('embedded cap' if opt else 'no cap'),
              title='3-D TWIN OF THE BENT: 2 HP14X73 AT Y +-3 FT, HEADS 3 FT DOWN, STIFF CLAY',
              rows=[(-3.0, 0.0, 0.0, 90.0), (3.0, 0.0, 0.0, 90.0)], cap=cap,
              cases=[dict(name='300 LB LATERAL', H=300.0)], **bent)
    for ndim in (2, 3):
        sweep('m2_%dd_pipe16_capdeq12_H20k' % ndim, pairs=PAIRS10,
              family='i2_embedded_capdeq_pipe16', feature='20 kips lateral, CAPDEQ 12 ft',
              title='%d-D: FIXED 16 IN PIPE, HEAD 3 FT DOWN IN STIFF CLAY, CAP CAPDEQ 12 FT, '
              '20 KIPS' % ndim, ndim=ndim, sec='pipe16', length=50, nseg=50, level=-3.0,
              rows=[(0.0, 0.0, 1, 0.0)] if ndim == 2 else [(0.0, 0.0, 0.0, 90.0)],
              soil=[STIFF_CLAY_120], cap=dict(opt=1, dims=(4.0, 4.0, 3.0), deq=12.0),
              cases=[dict(name='20 KIPS LATERAL', H=20000.0)])

    # ---- item 3: heads below the ground in moving soft clay -----------------------------
    p16 = dict(sec='pipe16', length=50, nseg=50, level=-3.0)
    sweep('m3_pair_pipe16_softclay_lev3_moveY', pairs=PAIRS10,
          family='i3_heads_below_moving_softclay', feature='pair, movement along Y, no load',
          title='TWO FIXED 16 IN PIPES AT Y +-2.5 FT, HEADS 3 FT DOWN, SOFT CLAY MOVING 0.5 IN',
          rows=[(-2.5, 0.0, 0.0, 90.0), (2.5, 0.0, 0.0, 90.0)], soil=[SOFT_CLAY_120],
          movement=uniform05, cases=[dict(name='NO LOAD, SOIL MOVING 0.5 IN ALONG Y')], **p16)
    for mtag, my, mz in (('Y', 0.5, 0.0), ('Z', 0.0, 0.5), ('YZ', 0.5, 0.5)):
        for V in (0.0, 150000.0):
            sweep('m3_2x2_pipe16_softclay_lev3_move%s_V%d' % (mtag, V / 1000), pairs=PAIRS4,
                  family='i3_heads_below_moving_softclay',
                  feature='2 x 2, movement along %s, %s' % (mtag, 'V' if V else 'no load'),
                  title='2 X 2 FIXED 16 IN PIPES, HEADS 3 FT DOWN, SOFT CLAY MOVING ALONG %s'
                  % mtag, rows=grid(2, 2, 5.0, 5.0), soil=[SOFT_CLAY_120],
                  movement=[(0.0, my, mz), (120.0, my, mz)],
                  cases=[dict(name='%s, SOIL MOVING 0.5 IN' % ('%s KIPS DOWN' % kips(V)
                                                                if V else 'NO LOAD'), V=V)],
                  **p16)
    for tag, soil, lev, rows in (
            ('pair_sand_lev3', [(4, None, SAND)], -3.0, [(-2.5, 0.0, 0.0, 90.0),
                                                        (2.5, 0.0, 0.0, 90.0)]),
            ('pair_stiffclay_lev3', [STIFF_CLAY_120], -3.0, [(-2.5, 0.0, 0.0, 90.0),
                                                            (2.5, 0.0, 0.0, 90.0)]),
            ('pair_softclay_lev0', [SOFT_CLAY_120], 0.0, [(-2.5, 0.0, 0.0, 90.0),
                                                         (2.5, 0.0, 0.0, 90.0)]),
            ('single_softclay_lev3', [SOFT_CLAY_120], -3.0, [(0.0, 0.0, 0.0, 90.0)])):
        sweep('m3_%s_pipe16_moveY' % tag, pairs=PAIRS2, family='i3_twins',
              feature='movement along Y, no load, %s' % tag,
              title='TWIN OF ITEM 3: %s, SOIL MOVING 0.5 IN ALONG Y, NO LOAD'
              % tag.replace('_', ' ').upper(), rows=rows, soil=soil,
              movement=uniform05, cases=[dict(name='NO LOAD, SOIL MOVING 0.5 IN ALONG Y')],
              **dict(p16, level=lev))

    # ---- items 5 and 6: the cap's own soil when the soil moves --------------------------
    g22 = dict(sec='pipe16', length=50, nseg=50, level=-3.0, rows=grid(2, 2, 5.0, 5.0))
    triangle = [(0.0, 1.0, 0.0), (20.0, 0.0, 0.0)]
    for soil, stag, H in ((STIFF_CLAY_120, 'stiffclay', 0.0), ((4, None, SAND), 'sand',
                                                               -200000.0)):
        for mv, mtag in ((uniform05, 'uniform05'), (triangle, 'triangle1')):
            for opt in (1, 0):
                ctag = 'embcap' if opt else 'nocap'
                sweep('m5_2x2_pipe16_%s_%s_%s_V300k%s' % (stag, ctag, mtag,
                                                         '_H%s' % mag(H) if H else ''),
                      pairs=PAIRS4, family='i5_embedded_cap_moving_soil',
                      feature='%s movement, %s, %s' % (mtag, ctag, 'lateral' if H else
                                                       'no lateral'),
                      title='2 X 2 16 IN PIPES, CAP 8 X 8 X 3 FT %s, %s, SOIL MOVING (%s)'
                      % ('EMBEDDED' if opt else 'NOT EMBEDDED', stag.upper(), mtag.upper()),
                      soil=[soil], movement=mv,
                      cap=dict(opt=1, dims=(8.0, 8.0, 3.0)) if opt else None,
                      capdims=(8.0, 8.0, 3.0),
                      cases=[dict(name='300 KIPS DOWN%s, SOIL MOVING' %
                                  (', %s KIPS LATERAL' % kips(H) if H else ''), V=300000.0,
                                  H=H)], **g22)
    for soil, stag in (((4, None, SAND), 'sand'), (SOFT_CLAY_120, 'softclay'),
                       (STIFF_CLAY_120, 'stiffclay')):
        for opt in (2, 0):
            if opt == 0 and stag == 'stiffclay':
                continue    # in item 5
            ctag = 'capsprings' if opt else 'nocap'
            sweep('m6_2x2_pipe16_%s_%s_uniform05_V300k' % (stag, ctag), pairs=PAIRS4,
                  family='i6_cap_springs_moving_soil',
                  feature='uniform movement, %s, %s' % (ctag, stag),
                  title='2 X 2 16 IN PIPES, CAP 8 X 8 X 3 FT %s, %s, SOIL MOVING 0.5 IN'
                  % ('ON SOIL SPRINGS' if opt else 'NOT EMBEDDED', stag.upper()),
                  soil=[soil], movement=uniform05,
                  cap=dict(opt=2, dims=(8.0, 8.0, 3.0), rec2=(1, 0, 6, 0.0, 0.0, 0.0))
                  if opt else None, capdims=(8.0, 8.0, 3.0),
                  cases=[dict(name='300 KIPS DOWN, SOIL MOVING 0.5 IN', V=300000.0)], **g22)

    # ---- item 7: the pile tolerance under small loads -----------------------------------
    hp22 = dict(sec='hp14', length=50, nseg=50, rows=grid(2, 2, 5.0, 5.0),
                soil=[(3, None, STIFF_CLAY)])
    for tol in (1.0e-6, 1.0e-8, 1.0e-10, 1.0e-12):
        for st in (1.0, 0.25):
            add('m7_2x2_hp14_stiffclay_H100_step%g_tol%g' % (st, tol),
                family='i7_tolpile_small_load', feature='100 lb lateral, free cap',
                title='2 X 2 HP14X73 IN STIFF CLAY W/O FREE WATER, 100 LB LATERAL', tol=tol,
                cases=[dict(name='100 LB LATERAL', H=100.0, facinc=st)], **hp22)
            add('m7_2x2_hp14_stiffclay_embcap_H500_step%g_tol%g' % (st, tol),
                family='i7_tolpile_small_load', feature='500 lb lateral, embedded cap',
                title='2 X 2 HP14X73, CAP EMBEDDED 3 FT IN STIFF CLAY, 500 LB LATERAL',
                tol=tol, level=-3.0, cap=dict(opt=1, dims=(9.0, 9.0, 3.0)),
                cases=[dict(name='500 LB LATERAL', H=500.0, facinc=st)], **hp22)

    # ---- one load component alone, at a small and a large size --------------------------
    # (model, ndim, its loads: vertical, lateral, moment, torque, in the file's units)
    ex_bases = [('single_pile_elastic_us', 1.0e5, 1.0e4, 1.0e6, 1.0e6),
                ('group2x2_sand_us', 4.0e5, 4.0e4, 4.0e6, 2.0e6),
                ('group3x2_clay_sand_si', 6000.0, 400.0, 2000.0, 1000.0),
                ('bent_2d_stiff_clay_us', 2.4e5, 3.6e4, 3.0e6, 0.0),
                ('embedded_cap_passive_us', 3.0e5, 1.0e5, 4.0e6, 2.0e6),
                ('point_of_definition_us', 2.4e5, 1.8e4, 3.0e6, 1.0e6),
                ('cap_soil_springs_si', 5000.0, 500.0, 3000.0, 1000.0)]

    for name, V, H, M, T in ex_bases:
        ex = Example(name)
        for comp, v, size in components(ex.ndim, V, H, M, T):
            example_sweep(ex, 'b_%s_%s%s' % (name, comp, mag(v)), 'one_component_' + name,
                          '%s alone, %s %s' % (comp, size, 'negative' if v < 0 else 'positive'),
                          'THE EXAMPLE UNDER %s = %s ALONE' % (comp, fnum(v)),
                          [load9(comp, v)], '%s = %s ALONE' % (comp, fnum(v)),
                          min_step=0.25 if ex.capspr else 0.0,
                          kinds='moment' if comp[0] == 'M' else 'force')
    b = math.degrees(math.atan(4.0))
    written = [
        ('shafts36_weakrock_2d_row', 4.0e5, 2.0e4, 2.0e6, 0.0,
         dict(ndim=2, rows=[(0.0, 0.0, 2, 9.0)], title='2-D ROW OF TWO 36 IN SHAFTS IN WEAK '
              'ROCK', **shafts)),
        ('shafts36_weakrock_3d_row', 4.0e5, 2.0e4, 2.0e6, 1.0e6,
         dict(rows=[(0.0, -4.5, 0.0, 90.0), (0.0, 4.5, 0.0, 90.0)],
              title='3-D ROW OF TWO 36 IN SHAFTS IN WEAK ROCK ALONG Z', **shafts)),
        ('pipe24_stiffclay_3d_single', 2.0e5, 2.0e4, 1.0e6, 1.0e6,
         dict(sec='pipe24', length=60, nseg=60, rows=[(0.0, 0.0, 0.0, 90.0)],
              soil=[STIFF_CLAY_120], title='3-D SINGLE FIXED 24 IN PIPE 60 FT IN STIFF CLAY')),
        ('pipe24_softclay_2d_single', 1.0e5, 1.0e4, 1.0e6, 0.0,
         dict(pile24, nseg=60, soil=[SOFT_CLAY_120],
              title='2-D SINGLE FIXED 24 IN PIPE 60 FT IN SOFT CLAY')),
        ('pipe16_sand_3d_single_spring_si', 1.0e5, 1.0e4, 5.0e5, 2.0e5,
         dict(si=True, sec='pipe16', length=50, nseg=50, head='spring',
              rows=[(0.0, 0.0, 0.0, 90.0)], soil=[(4, None, SAND)],
              title='SI: 3-D SINGLE 406 MM PIPE ON A HEAD SPRING IN SAND')),
        ('hp14_sand_3d_row3', 3.0e5, 3.0e4, 2.0e6, 1.0e6,
         dict(sec='hp14', length=50, nseg=50, rows=[(0.0, z, 0.0, 90.0) for z in
                                                     (-5.0, 0.0, 5.0)],
              soil=[(4, None, SAND)], title='3-D ROW OF THREE HP14X73 ALONG Z IN SAND')),
        ('hp14_stiffclay_3d_2x2', 4.0e5, 4.0e4, 4.0e6, 2.0e6,
         dict(title='3-D 2 X 2 HP14X73 IN STIFF CLAY W/O FREE WATER', **hp22)),
        ('hp14_stiffclay_2d_bent_embcap', 2.0e5, 2.0e4, 2.0e6, 0.0,
         dict(ndim=2, rows=[(-3.0, 0.0, 1, 0.0), (3.0, 0.0, 1, 0.0)],
              cap=dict(opt=1, dims=(10.0, 10.0, 3.0)),
              title='2-D BENT OF 2 HP14X73, CAP EMBEDDED 3 FT IN STIFF CLAY', **bent)),
        ('hp14_sand_3d_battered_six', 6.0e5, 6.0e4, 6.0e6, 3.0e6,
         dict(sec='hp14', length=50, nseg=40, soil=[(4, None, SAND)],
              rows=[(-5.0, -2.5, 180.0, b), (0.0, -2.5, 0.0, 90.0), (5.0, -2.5, 0.0, b),
                    (-5.0, 2.5, 180.0, b), (0.0, 2.5, 0.0, 90.0), (5.0, 2.5, 0.0, b)],
              title='3-D SIX HP14X73, OUTER LINES BATTERED 1:4, IN SAND')),
    ]
    for name, V, H, M, T, plan in written:
        ndim = plan.get('ndim', 3)
        for comp, v, size in components(ndim, V, H, M, T):
            p = dict(plan)
            p['title'] = ('%s, %s ALONE' % (plan['title'], comp))
            sweep('b_%s_%s%s' % (name, comp, mag(v)), family='one_component_' + name,
                  feature='%s alone, %s %s' % (comp, size, 'negative' if v < 0 else
                                               'positive'),
                  cases=[{'name': '%s = %s ALONE' % (comp, fnum(v)), PLAN_KEY[comp]: v}], **p)

    # ---- soil movement with no cap load in every criterion -----------------------------
    shapes = (('uniform05', uniform05), ('triangle1', triangle))
    for crit in range(1, 15):
        soil = criterion_soil(crit)
        axial = 'user' if crit in (5, 12) else 'gen'
        ctag = 'c%02d_%s' % (crit, CRIT_SHORT[crit])
        for ndim in (2, 3):
            for lev in (0.0, -3.0):
                for mtag, mv in shapes:
                    sweep('c_%dd_pipe24_%s_lev%g_%s' % (ndim, ctag, abs(lev), mtag),
                          family='move_noload_single_%dd' % ndim,
                          feature='%s movement, head %s' % (mtag, 'at the ground' if lev == 0
                                                            else '3 ft down'),
                          title='%d-D FIXED 24 IN PIPE 60 FT IN %s, SOIL MOVING (%s), NO LOAD'
                          % (ndim, CRITERIA[crit].upper(), mtag.upper()), ndim=ndim,
                          sec='pipe24', length=60, nseg=60, level=lev, soil=soil, axial=axial,
                          rows=[(0.0, 0.0, 1, 0.0)] if ndim == 2 else [(0.0, 0.0, 0.0, 90.0)],
                          movement=mv, cases=[dict(name='NO LOAD ON THE CAP, SOIL MOVING')])
        for kind, ndim in (('embcap', 2), ('embcap', 3), ('capsprings', 3)):
            cap = dict(opt=1, dims=(8.0, 8.0, 3.0)) if kind == 'embcap' else \
                dict(opt=2, dims=(8.0, 8.0, 3.0), rec2=(1, 0, 6, 0.0, 0.0, 0.0))
            rows = grid(2, 2, 5.0, 5.0) if ndim == 3 else [(-2.5, 0.0, 2, 5.0),
                                                           (2.5, 0.0, 2, 5.0)]
            if kind == 'capsprings' and crit == 5:
                # Cap springs crossing a layer of user p-y curves need a user set of the
                # cap's own, which these models do not give: the reader refuses them. The
                # family's turn of load steps and tolerances is drawn all the same.
                for _ in shapes:
                    w.pairs_of('move_noload_%s_%dd' % (kind, ndim), None)
                continue
            for mtag, mv in shapes:
                sweep('c_%dd_2x2_pipe16_%s_%s_%s' % (ndim, kind, ctag, mtag),
                      family='move_noload_%s_%dd' % (kind, ndim),
                      feature='%s movement, %s' % (mtag, kind),
                      title='%d-D 2 X 2 16 IN PIPES, CAP 8 X 8 X 3 FT %s IN %s, SOIL MOVING'
                      % (ndim, 'EMBEDDED' if kind == 'embcap' else 'ON SOIL SPRINGS',
                         CRITERIA[crit].upper()), ndim=ndim, soil=soil, axial=axial,
                      movement=mv, cap=cap, cases=[dict(name='NO LOAD ON THE CAP, SOIL MOVING')],
                      **dict(g22, rows=rows))

    # ---- lateral loads of 100 lb to 1 kip on clay models -------------------------------
    small = [
        ('2d_pipe24_softclay', dict(pile24, nseg=60, soil=[SOFT_CLAY_120])),
        ('2d_pipe24_stiffclay', dict(pile24, nseg=60, soil=[STIFF_CLAY_120])),
        ('3d_pipe24_softclay', dict(sec='pipe24', length=60, nseg=60, soil=[SOFT_CLAY_120],
                                    rows=[(0.0, 0.0, 0.0, 90.0)])),
        ('3d_pipe24_stiffclay', dict(sec='pipe24', length=60, nseg=60, soil=[STIFF_CLAY_120],
                                     rows=[(0.0, 0.0, 0.0, 90.0)])),
        ('2d_bent_hp14_stiffclay_nocap', dict(ndim=2, rows=[(-3.0, 0.0, 1, 0.0),
                                                            (3.0, 0.0, 1, 0.0)], **bent)),
        ('2d_bent_hp14_stiffclay_embcap', dict(ndim=2, rows=[(-3.0, 0.0, 1, 0.0),
                                                             (3.0, 0.0, 1, 0.0)],
                                               cap=dict(opt=1, dims=(10.0, 10.0, 3.0)),
                                               **bent)),
        ('3d_bent_hp14_stiffclay_nocap', dict(rows=[(-3.0, 0.0, 0.0, 90.0),
                                                    (3.0, 0.0, 0.0, 90.0)], **bent)),
        ('3d_bent_hp14_stiffclay_embcap', dict(rows=[(-3.0, 0.0, 0.0, 90.0),
                                                     (3.0, 0.0, 0.0, 90.0)],
                                               cap=dict(opt=1, dims=(10.0, 10.0, 3.0)),
                                               **bent)),
        ('3d_2x2_hp14_softclay', dict(hp22, soil=[SOFT_CLAY_120])),
        ('3d_2x2_hp14_stiffclay_embcap', dict(level=-3.0, cap=dict(opt=1,
                                                                   dims=(9.0, 9.0, 3.0)),
                                              **hp22)),
    ]
    for name, plan in small:
        for H in (100.0, 300.0, 1000.0):
            sweep('d_%s_H%d' % (name, H), family='small_lateral_clay',
                  feature='%d lb lateral' % H,
                  title='%s, %d LB LATERAL' % (name.replace('_', ' ').upper(), H),
                  cases=[dict(name='%d LB LATERAL' % H, H=H)], **plan)

    # ---- a few cap iterations: MAXITFND 3 to 5 -----------------------------------------
    for name in ('single_pile_elastic_us', 'group2x2_sand_us', 'group3x2_clay_sand_si',
                 'bent_2d_stiff_clay_us', 'embedded_cap_passive_us', 'point_of_definition_us',
                 'cap_soil_springs_si', 'all_options_us', 'group2x2_stiffness_us'):
        ex = Example(name)
        for n in (3, 4, 5):
            text = ex.text('THE EXAMPLE WITH MAXITFND %d IN EVERY ANALYSIS' % n, maxitfnd=n)
            add_text('e_%s_maxitfnd%d' % (name, n), text,
                     ex.tags('maxitfnd_examples', 'MAXITFND %d' % n, 'example', ex.tolpile,
                             'as the example'))
    for name, plan, case in (
            ('3d_2x2_hp14_stiffclay', hp22, dict(name='400 KIPS DOWN, 20 KIPS LATERAL',
                                                  V=4.0e5, H=2.0e4)),
            ('2d_bent_hp14_stiffclay_embcap', small[5][1],
             dict(name='200 KIPS DOWN, 20 KIPS LATERAL', V=2.0e5, H=2.0e4))):
        for n in (3, 4, 5):
            add('e_%s_maxitfnd%d' % (name, n), family='maxitfnd_written',
                feature='MAXITFND %d' % n, title='%s, MAXITFND %d'
                % (name.replace('_', ' ').upper(), n),
                cases=[dict(case, maxitfnd=n, facinc=0.25)], **plan)
    return out
