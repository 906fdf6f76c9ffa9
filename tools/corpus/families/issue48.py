"""The families of issue 48 (gen --families issue48): caps whose soil moves with them, loads
small and moderate on caps with cap soil, tight cap tolerances, torques and twists alone,
layers reaching far below the tips, one foundation in US and SI units."""
import math

from ..example import Example
from ..soil import CRITERIA
from ..units import fnum
from .stock import SAND, SOFT_CLAY_120, STIFF_CLAY, STIFF_CLAY_120, grid, kips
from .sweep import (CRIT_SHORT, PAIRS10, PAIRS4, PLAN_KEY, STEPS42, Sweeps, components,
                    criterion_soil, load9, mag)


def ft(metres):
    """A length given in metres, in the feet of a plan (an SI file writes the metres)."""
    return metres / 0.3048


def kN(v):
    return v / 4.448222e-3


def kNm(v):
    return v / 1.129848e-4


# The layer of the issue's models: stiff clay without free water from the ground 3 ft above
# the heads (X = -3 ft) to X = 80 ft: c 2000 to 3000 psf, E50 0.007 to 0.005, 120 to 125 pcf.
CLAY80 = (3, 83.0, STIFF_CLAY_120[2])
# Soil moving 0.5 in along Y at every depth (below every tip and layer bottom of the models).
UNIFORM05 = [(0.0, 0.5, 0.0), (120.0, 0.5, 0.0)]
# Soil moving 1 in along Y down to 17 ft below the ground, none from 37 ft down.
DOWN17 = [(0.0, 1.0, 0.0), (17.0, 1.0, 0.0), (37.0, 0.0, 0.0)]
TRIANGLE1 = [(0.0, 1.0, 0.0), (20.0, 0.0, 0.0)]
# Caps 8 x 8 x 3 ft: on soil springs (ICAPOPT 2, ICAPSPR 1 on the layers' p-y curves in 6
# increments), embedded with its passive resistance (ICAPOPT 1).
SPRINGS = dict(opt=2, dims=(8.0, 8.0, 3.0), rec2=(1, 0, 6, 0.0, 0.0, 0.0))
PASSIVE = dict(opt=1, dims=(8.0, 8.0, 3.0))
# The group of items 0 to 2 and 4: a 2 x 2 group of 16 in x 0.5 in pipes, 50 ft in 60
# increments, fixed heads 3 ft below the ground at Y, Z = +-2.5 ft; its 2-D bent (two rows
# of 2 pipes 5 ft apart).
G22 = dict(sec='pipe16', length=50, nseg=60, level=-3.0, rows=grid(2, 2, 5.0, 5.0),
           capdims=(8.0, 8.0, 3.0))
BENT22 = [(-2.5, 0.0, 2, 5.0), (2.5, 0.0, 2, 5.0)]
TOLS = {1.0: 'the recommended TOLPILE', 0.01: '1/100 of it'}
EXAMPLES = ('single_pile_elastic_us', 'group2x2_sand_us', 'group3x2_clay_sand_si',
            'bent_2d_stiff_clay_us', 'embedded_cap_passive_us', 'point_of_definition_us',
            'cap_soil_springs_si', 'all_options_us', 'group2x2_stiffness_us')


def twist(rx):
    """A case given at the origin: a rotation rx (rad) about X, every other freedom a load
    of 0 (ICOND, the 12 SPVAL, the point)."""
    return ([1, 1, 1, 1, 1, 0], [0.0] * 10 + [rx, 0.0], [0.0, 0.0, 0.0])


def issue48_families():
    """The models of issue 48 and the families it asks for: (file stem, plan), where a plan
    built from an example holds its text and its manifest tags."""
    w = Sweeps()
    sweep, example_sweep = w.sweep, w.example_sweep

    # ---- item 0: completed states that must balance ------------------------------------
    sweep('n0_2x2_pipe16_stiffclay_capsprings_move05_H300', pairs=PAIRS10,
          family='i0_capsprings_move_small_load', feature='cap springs, 0.5 in movement, 300 lb',
          title='2 X 2 16 IN PIPES, CAP 8 X 8 X 3 FT ON SOIL SPRINGS, STIFF CLAY MOVING 0.5 IN',
          soil=[CLAY80], movement=UNIFORM05, cap=SPRINGS,
          cases=[dict(name='300 LB ALONG Y, SOIL MOVING 0.5 IN ALONG Y', H=300.0)], **G22)
    sweep('n0_2x2_pipe16_stiffclay_nocapsoil_move05_H300', pairs=PAIRS10,
          family='i0_capsprings_move_small_load', feature='no cap soil, 0.5 in movement, 300 lb',
          title='2 X 2 16 IN PIPES, CAP 8 X 8 X 3 FT WITHOUT SOIL, STIFF CLAY MOVING 0.5 IN',
          soil=[CLAY80], movement=UNIFORM05,
          cases=[dict(name='300 LB ALONG Y, SOIL MOVING 0.5 IN ALONG Y', H=300.0)], **G22)
    sweep('n0_2x2_pipe16_stiffclay_capsprings_H10k_V40k', pairs=PAIRS10,
          family='i0_capsprings_moderate_load', feature='cap springs, 10 kips along Y, 40 down',
          title='2 X 2 16 IN PIPES, CAP 8 X 8 X 3 FT ON SOIL SPRINGS IN STIFF CLAY, 10 KIPS',
          soil=[CLAY80], cap=SPRINGS,
          cases=[dict(name='40 KIPS DOWN, 10 KIPS ALONG Y', V=40000.0, H=10000.0)], **G22)
    for name, v, unit in (('cap_soil_springs_si', 500.0, 'KN-M'),
                          ('group3x2_clay_sand_si', 10.0, 'KN-M')):
        example_sweep(Example(name), 'n0_%s_MX%s' % (name, mag(v)), 'i0_torque_alone_example',
                      'MX alone, %s' % name, 'THE EXAMPLE UNDER A TORQUE OF %g %s ALONE'
                      % (v, unit), [load9('MX', v)], 'TORQUE %g %s ABOUT X, NOTHING ELSE'
                      % (v, unit), pairs=PAIRS10, kinds='moment')

    # ---- item 1: cap soil springs in moving stiff clay ---------------------------------
    # 600 mm bored piles 15 m long at 1.8 m (3 diameters), cap 3 x 3 x 1 m embedded 1 m.
    sweep('n1_si_2x2_bored600_stiffclay_capsprings_move12mm', pairs=PAIRS10,
          family='i1_capsprings_move_noload', feature='SI bored piles, 12 mm movement, no load',
          title='2 X 2 600 MM BORED PILES, CAP 3 X 3 X 1 M ON SOIL SPRINGS IN STIFF CLAY',
          si=True, sec='bored600', length=ft(15.0), nseg=50, level=ft(-1.0),
          rows=grid(2, 2, ft(1.8), ft(1.8)), soil=[STIFF_CLAY_120],
          movement=[(0.0, 12.0 / 25.4, 0.0), (ft(40.0), 12.0 / 25.4, 0.0)],
          cap=dict(SPRINGS, dims=(ft(3.0), ft(3.0), ft(1.0))),
          cases=[dict(name='NO LOAD, SOIL MOVING 12 MM ALONG Y')])
    # at the issue's TOLPILE 1E-5 and 1E-7 in as well
    sweep('n1_2x2_pipe16_stiffclay_capsprings_move05_H10k_V40k',
          pairs=PAIRS10 + [(st, f) for f in (10.0, 0.1) for st in (1.0, 0.25)],
          family='i1_capsprings_move_moderate_load',
          feature='cap springs, 0.5 in movement, 10 kips along Y, 40 down',
          title='2 X 2 16 IN PIPES, CAP ON SOIL SPRINGS, STIFF CLAY MOVING 0.5 IN, 10 KIPS',
          soil=[CLAY80], cap=SPRINGS, movement=UNIFORM05,
          cases=[dict(name='40 KIPS DOWN, 10 KIPS ALONG Y, SOIL MOVING 0.5 IN', V=40000.0,
                      H=10000.0)], **G22)
    for V in (0.0, 300000.0):
        # at TOLPILE 1E-4 in as well, where the issue saw both complete at Y 1.000 in
        sweep('n1_2x2_pipe16_stiffclay_capsprings_move1in_to17ft_V%d' % (V / 1000),
              pairs=PAIRS10 + [(1.0, 100.0)], family='i1_capsprings_move_noload',
              feature='cap springs, 1 in movement to 17 ft, %s' % ('V' if V else 'no load'),
              title='2 X 2 16 IN PIPES, CAP ON SOIL SPRINGS, STIFF CLAY MOVING 1 IN TO 17 FT',
              soil=[CLAY80], cap=SPRINGS, movement=DOWN17,
              cases=[dict(name='%s, SOIL MOVING 1 IN TO 17 FT, 0 AT 37 FT'
                          % ('%s KIPS DOWN' % kips(V) if V else 'NO LOAD'), V=V)], **G22)

    # ---- items 2 and 3: embedded caps on user p-y curves and in liquefied sand ----------
    for crit, tag, axial in ((5, 'userpy', 'user'), (11, 'liqsand', 'gen')):
        for ndim in (2, 3):
            sweep('n%d_%dd_2x2_pipe16_embcap_%s_move05' % (2 if crit == 5 else 3, ndim, tag),
                  pairs=PAIRS10, family='i%d_embcap_%s_move_noload' % (2 if crit == 5 else 3,
                                                                      tag),
                  feature='%d-D, 0.5 in movement, no load' % ndim,
                  title='%d-D 2 X 2 16 IN PIPES, CAP EMBEDDED 3 FT (PASSIVE), %s MOVING 0.5 IN'
                  % (ndim, CRITERIA[crit].upper()), ndim=ndim, soil=criterion_soil(crit),
                  axial=axial, cap=PASSIVE, movement=UNIFORM05,
                  cases=[dict(name='NO LOAD, SOIL MOVING 0.5 IN ALONG Y')],
                  **dict(G22, rows=G22['rows'] if ndim == 3 else BENT22))
    # One row of two 18 in square concrete piles 1.4 m apart, 18 m, heads 3 ft (0.9 m) below
    # the ground, free cap; the 3-D model lays the row along Z. Also at the issue's TOLPILE
    # 2.54E-11 m (1E-9 in).
    for ndim in (3, 2):
        sweep('n3_si_%dd_row2_sq18_stiffclay_move12.7mm_V160kN' % ndim,
              pairs=PAIRS10 + [(st, 0.001) for st in STEPS42], family='i3_row_sq18_tolcap',
              feature='%d-D, 12.7 mm movement, 160 kN down, TOLCAP 1E-6' % ndim,
              title='%d-D ROW OF TWO 18 IN SQUARE CONCRETE PILES, STIFF CLAY MOVING 12.7 MM'
              % ndim, si=True, ndim=ndim, sec='sq18', length=ft(18.0), nseg=60, level=-3.0,
              rows=[(0.0, 0.0, 2, ft(1.4))] if ndim == 2 else
              [(0.0, ft(-0.7), 0.0, 90.0), (0.0, ft(0.7), 0.0, 90.0)],
              capdims=(ft(1.2), ft(2.6), ft(1.0)), soil=[STIFF_CLAY_120], movement=UNIFORM05,
              cases=[dict(name='160 KN DOWN, SOIL MOVING 12.7 MM ALONG Y', V=kN(160.0),
                          tolcap=1.0e-6)])
    bent_hp = hp_bent()
    for ndim in (3, 2):
        sweep('n3_si_%dd_bent_hp14_embcap_3layers_V800_H37_M169' % ndim, pairs=PAIRS10,
              family='i3_bent_hp14_tolcap', feature='%d-D, TOLCAP 1E-6' % ndim,
              title='%d-D BENT OF HP14X73: BATTERED PINNED PAIR, A ROW ON A SPRING, CAP '
              'EMBEDDED' % ndim, cases=[dict(name='800 KN DOWN, 37 KN ALONG Y, 169 KN-M',
                                             V=kN(800.0), H=kN(37.0), M=kNm(169.0),
                                             tolcap=1.0e-6)], **bent_hp[ndim])

    # ---- item 4: soil movement alone under an embedded cap in stiff clay --------------
    sweep('n4_2x2_pipe16_stiffclay_embcap_move05', pairs=PAIRS10,
          family='i4_embcap_move_noload', feature='0.5 in movement, no load',
          title='2 X 2 16 IN PIPES, CAP EMBEDDED 3 FT (PASSIVE) IN STIFF CLAY MOVING 0.5 IN',
          soil=[CLAY80], cap=PASSIVE, movement=UNIFORM05,
          cases=[dict(name='NO LOAD, SOIL MOVING 0.5 IN ALONG Y')], **G22)

    # ---- item 8: layers far below the tips; one foundation in US and SI ----------------
    ex = Example('group2x2_sand_us')
    for bottom in (80.0, 200.0, 2000.0):
        example_sweep(ex.with_last_bottom(bottom), 'n8_group2x2_sand_us_bottom%d' % bottom,
                      'i8_layer_bottom_example', 'layer to %g ft' % bottom,
                      'THE EXAMPLE, ITS SAND LAYER ENDING AT %g FT' % bottom, pairs=PAIRS4,
                      kinds='as the example')
    for bottom in (80.0, 1000.0, 2000.0, 10000.0):
        sweep('n8_2x2_pipe16_sand_bottom%d_V400k_H20k' % bottom, pairs=PAIRS4,
              family='i8_layer_bottom_written', feature='layer to %g ft' % bottom,
              title='2 X 2 16 IN PIPES 50 FT IN SAND, ITS LAYER ENDING AT %g FT' % bottom,
              sec='pipe16', length=50, nseg=50, rows=grid(2, 2, 4.0, 4.0),
              soil=[(4, bottom, SAND)],
              cases=[dict(name='400 KIPS DOWN, 20 KIPS ALONG Y', V=4.0e5, H=2.0e4)])
    twins = [
        ('2x2_round18_sand', dict(
            sec='round18', length=50, nseg=100, rows=grid(2, 2, 4.5, 4.5),
            capdims=(9.0, 9.0, 3.0), soil=[(4, 80.0, [[110.0, 0, 33.0, 90.0, 0, 0, 0, 0, 0]] * 2)],
            title='2 X 2 18 IN ROUND CONCRETE PILES IN SAND, 400 KIPS, 40 KIPS',
            cases=[dict(name='400 KIPS DOWN, 40 KIPS ALONG Y', V=4.0e5, H=4.0e4)])),
        ('2x2_pipe16_stiffclay_capsprings', dict(
            G22, soil=[CLAY80], cap=SPRINGS,
            title='2 X 2 16 IN PIPES, CAP ON SOIL SPRINGS IN STIFF CLAY, 10 KIPS, 40 KIPS',
            cases=[dict(name='40 KIPS DOWN, 10 KIPS ALONG Y', V=40000.0, H=10000.0)])),
        ('2d_bent_hp14_stiffclay_embcap', dict(
            ndim=2, sec='hp14', length=60, nseg=60, level=-3.0, soil=[STIFF_CLAY_120],
            rows=[(-3.0, 0.0, 1, 0.0), (3.0, 0.0, 1, 0.0)],
            cap=dict(opt=1, dims=(10.0, 10.0, 3.0)),
            title='2-D BENT OF 2 HP14X73, CAP EMBEDDED 3 FT IN STIFF CLAY, 200 KIPS, 20 KIPS',
            cases=[dict(name='200 KIPS DOWN, 20 KIPS ALONG Y', V=2.0e5, H=2.0e4)])),
    ]
    for tag, plan in twins:
        for si in (False, True):
            p = dict(plan, si=si, exact=True, title='%s: %s' % ('SI' if si else 'US',
                                                               plan['title']))
            sweep('n8_%s_%s' % (tag, 'si' if si else 'us'), pairs=PAIRS4,
                  family='i8_us_and_si', feature='%s, %s' % (tag, 'SI' if si else 'US'), **p)

    # ---- item 9: a twist prescribed alone ---------------------------------------------
    for rx in (0.001, -0.001):
        example_sweep(ex, 'n9_group2x2_sand_us_RX%s' % mag(rx), 'i9_twist_alone_example',
                      'rotation about X %g rad alone, group2x2_sand_us' % rx,
                      'THE EXAMPLE TWISTED BY %g RAD ABOUT X ALONE' % rx,
                      case_name='ROTATION %g RAD ABOUT X, EVERY OTHER FREEDOM A LOAD OF 0' % rx,
                      idisp=twist(rx), pairs=PAIRS10, kinds='disp')

    # ---- cap springs and passive blocks in moving stiff clay --------------------------
    loads = [('noload', 'NO LOAD', {}), ('H300', '300 LB ALONG Y', dict(H=300.0)),
             ('H1k', '1 KIP ALONG Y', dict(H=1000.0)),
             ('Hm1k', '1 KIP ALONG -Y', dict(H=-1000.0)),
             ('Hz1k', '1 KIP ALONG Z', dict(Hz=1000.0)),
             ('V40k', '40 KIPS DOWN', dict(V=40000.0)),
             ('H10k_V40k', '40 KIPS DOWN, 10 KIPS ALONG Y', dict(V=40000.0, H=10000.0)),
             ('Hm10k_V40k', '40 KIPS DOWN, 10 KIPS ALONG -Y', dict(V=40000.0, H=-10000.0)),
             ('H50k', '50 KIPS ALONG Y', dict(H=50000.0)),
             ('Hz50k', '50 KIPS ALONG Z', dict(Hz=50000.0))]
    for ctag, ndim, cap in (('capsprings', 3, SPRINGS), ('passive', 3, PASSIVE),
                            ('passive', 2, PASSIVE)):
        for ltag, lname, ld in loads:
            if ndim == 2 and 'Hz' in ld:
                continue
            for mtag, mv in (('move05', UNIFORM05), ('triangle1', TRIANGLE1)):
                if mtag == 'triangle1' and ltag not in ('noload', 'H1k'):
                    continue
                sweep('g_capsoil_%dd_%s_stiffclay_%s_%s' % (ndim, ctag, mtag, ltag), n=2,
                      min_step=0.0, family='cap_soil_moving_stiffclay_%dd_%s' % (ndim, ctag),
                      feature='%s, %s' % (mtag, lname.lower()),
                      title='%d-D 2 X 2 16 IN PIPES, CAP %s, STIFF CLAY MOVING, %s'
                      % (ndim, 'ON SOIL SPRINGS' if cap['opt'] > 1 else 'EMBEDDED (PASSIVE)',
                         lname), ndim=ndim, soil=[CLAY80], cap=cap, movement=mv,
                      cases=[dict(name='%s, SOIL MOVING' % lname, **ld)],
                      **dict(G22, rows=G22['rows'] if ndim == 3 else BENT22))

    # ---- user p-y curves and liquefied sand under an embedded cap, with loads ----------
    for crit, tag, axial in ((5, 'userpy', 'user'), (11, 'liqsand', 'gen')):
        for ndim in (2, 3):
            for mv, ltag, lname, ld in (
                    (UNIFORM05, 'move05_H300', '300 LB ALONG Y, SOIL MOVING', dict(H=300.0)),
                    (UNIFORM05, 'move05_H10k', '10 KIPS ALONG Y, SOIL MOVING', dict(H=1.0e4)),
                    (UNIFORM05, 'move05_V100k', '100 KIPS DOWN, SOIL MOVING', dict(V=1.0e5)),
                    (None, 'H10k', '10 KIPS ALONG Y', dict(H=1.0e4)),
                    (None, 'Hm10k_V100k', '100 KIPS DOWN, 10 KIPS ALONG -Y',
                     dict(V=1.0e5, H=-1.0e4))):
                sweep('g_embcap_%dd_%s_%s' % (ndim, tag, ltag), n=2,
                      family='embcap_%s_%dd' % (tag, ndim), feature=lname.lower(),
                      title='%d-D 2 X 2 16 IN PIPES, CAP EMBEDDED 3 FT IN %s, %s'
                      % (ndim, CRITERIA[crit].upper(), lname), ndim=ndim,
                      soil=criterion_soil(crit), axial=axial, cap=PASSIVE, movement=mv,
                      cases=[dict(name=lname, **ld)],
                      **dict(G22, rows=G22['rows'] if ndim == 3 else BENT22))

    # ---- TOLCAP 1E-6 with a fine TOLPILE ----------------------------------------------
    # TOLPILE at most 1/100 of TOLCAP times the movement: 1E-8 in (2.5E-10 m), and 10 times
    # finer.
    fine = [(st, f) for f in (0.01, 0.001) for st in (1.0, 0.25)]
    for name in EXAMPLES:
        example_sweep(Example(name), 'g_tolcap1e-6_%s' % name, 'tight_tolcap_examples',
                      name, 'THE EXAMPLE AT TOLCAP 1.0E-6 IN EVERY ANALYSIS', pairs=fine,
                      tolcap=1.0e-6, kinds='as the example')
    tight = [
        ('3d_2x2_pipe16_stiffclay_capsprings_H10k_V40k', dict(
            G22, soil=[CLAY80], cap=SPRINGS,
            cases=[dict(name='40 KIPS DOWN, 10 KIPS ALONG Y', V=40000.0, H=10000.0)])),
        ('3d_2x2_pipe16_stiffclay_capsprings_move05_V300k', dict(
            G22, soil=[CLAY80], cap=SPRINGS, movement=UNIFORM05,
            cases=[dict(name='300 KIPS DOWN, SOIL MOVING 0.5 IN', V=3.0e5)])),
        ('3d_2x2_pipe16_stiffclay_embcap_H20k_V300k', dict(
            G22, soil=[CLAY80], cap=PASSIVE,
            cases=[dict(name='300 KIPS DOWN, 20 KIPS ALONG Y', V=3.0e5, H=2.0e4)])),
        ('2d_bent_pipe16_stiffclay_embcap_H20k_V300k', dict(
            G22, ndim=2, rows=BENT22, soil=[CLAY80], cap=PASSIVE,
            cases=[dict(name='300 KIPS DOWN, 20 KIPS ALONG Y', V=3.0e5, H=2.0e4)])),
        ('3d_2x2_pipe16_sand_free_H20k_V300k', dict(
            sec='pipe16', length=50, nseg=50, rows=grid(2, 2, 5.0, 5.0), soil=[(4, None, SAND)],
            cases=[dict(name='300 KIPS DOWN, 20 KIPS ALONG Y', V=3.0e5, H=2.0e4)])),
        ('2d_pipe24_stiffclay_H20k', dict(
            ndim=2, sec='pipe24', length=60, nseg=60, rows=[(0.0, 0.0, 1, 0.0)],
            soil=[STIFF_CLAY_120], cases=[dict(name='20 KIPS ALONG Y', H=2.0e4)])),
    ]
    for tag, plan in tight:
        for c in plan['cases']:
            c['tolcap'] = 1.0e-6
        sweep('g_tolcap1e-6_%s' % tag, pairs=fine, family='tight_tolcap_written',
              feature=tag, title='%s, TOLCAP 1.0E-6' % tag.replace('_', ' ').upper(), **plan)

    # ---- torques alone on caps with cap soil ------------------------------------------
    for name, vals, unit in (('cap_soil_springs_si', (50.0, -500.0, 2000.0), 'KN-M'),
                             ('embedded_cap_passive_us', (1.0e5, -2.0e6, 2.0e6), 'LB-IN')):
        exs = Example(name)
        for v in vals:
            example_sweep(exs, 'g_torque_%s_MX%s' % (name, mag(v)), 'torque_alone_capsoil',
                          'MX %s alone, %s' % (fnum(v), name),
                          'THE EXAMPLE UNDER A TORQUE OF %s %s ALONE' % (fnum(v), unit),
                          [load9('MX', v)], 'TORQUE %s %s ABOUT X ALONE' % (fnum(v), unit),
                          n=3, kinds='moment')
    for ctag, cap in (('capsprings', SPRINGS), ('passive', PASSIVE)):
        for stag, soil in (('stiffclay', CLAY80), ('sand', (4, None, SAND))):
            for T in (5.0e4, -2.0e6):
                sweep('g_torque_2x2_pipe16_%s_%s_MX%s' % (stag, ctag, mag(T)), n=3,
                      min_step=0.0, family='torque_alone_capsoil',
                      feature='MX %s alone, %s, %s' % (fnum(T), ctag, stag),
                      title='2 X 2 16 IN PIPES, CAP %s IN %s, TORQUE ALONE'
                      % ('ON SOIL SPRINGS' if cap['opt'] > 1 else 'EMBEDDED (PASSIVE)',
                         stag.upper()), soil=[soil], cap=cap,
                      cases=[dict(name='TORQUE %s LB-IN ABOUT X ALONE' % fnum(T), Mx=T)],
                      **G22)

    # ---- twists prescribed alone ------------------------------------------------------
    for name, rxs in (('group2x2_sand_us', (0.01, -0.01)), ('cap_soil_springs_si', (0.001,
                                                                                      -0.001)),
                      ('embedded_cap_passive_us', (0.001, -0.001)),
                      ('group3x2_clay_sand_si', (0.001, -0.001)),
                      ('single_pile_elastic_us', (0.001,))):
        exs = Example(name)
        for rx in rxs:
            example_sweep(exs, 'g_twist_%s_RX%s' % (name, mag(rx)), 'twist_alone',
                          'rotation about X %g rad alone, %s' % (rx, name),
                          'THE EXAMPLE TWISTED BY %g RAD ABOUT X ALONE' % rx,
                          case_name='ROTATION %g RAD ABOUT X, EVERY OTHER FREEDOM A LOAD OF 0'
                          % rx, idisp=twist(rx), n=2, kinds='disp')
    for ctag, cap in (('capsprings', SPRINGS), ('passive', PASSIVE), ('free', None)):
        for rx in (0.001, -0.001):
            sweep('g_twist_2x2_pipe16_stiffclay_%s_RX%s' % (ctag, mag(rx)), n=2, min_step=0.0,
                  family='twist_alone', feature='rotation about X %g rad alone, %s'
                  % (rx, ctag), title='2 X 2 16 IN PIPES, CAP %s IN STIFF CLAY, TWIST ALONE'
                  % ctag.upper(), soil=[CLAY80], cap=cap,
                  cases=[dict(name='ROTATION %g RAD ABOUT X, NOTHING ELSE' % rx,
                              disp={'RX': rx})], **G22)

    # ---- layers reaching far below the tips -------------------------------------------
    for crit, soil in ((4, (4, None, SAND)), (8, criterion_soil(8)[0]),
                       (3, STIFF_CLAY_120), (1, SOFT_CLAY_120), (7, criterion_soil(7)[0])):
        for bottom in (65.0, 200.0, 2000.0):
            sweep('g_deep_3d_2x2_pipe16_%s_bottom%d' % (CRIT_SHORT[crit], bottom), n=2,
                  family='deep_layer_3d', feature='%s to %g ft' % (CRITERIA[crit], bottom),
                  title='2 X 2 16 IN PIPES 50 FT IN %s, ITS LAYER ENDING AT %g FT'
                  % (CRITERIA[crit].upper(), bottom), sec='pipe16', length=50, nseg=50,
                  rows=grid(2, 2, 5.0, 5.0), soil=[(crit, bottom, soil[2])],
                  cases=[dict(name='300 KIPS DOWN, 20 KIPS ALONG Y', V=3.0e5, H=2.0e4)])
            if crit not in (4, 3):
                continue
            sweep('g_deep_2d_row2_pipe16_%s_bottom%d' % (CRIT_SHORT[crit], bottom), n=2,
                  family='deep_layer_2d', feature='%s to %g ft' % (CRITERIA[crit], bottom),
                  title='2-D ROW OF TWO 16 IN PIPES 50 FT IN %s, LAYER ENDING AT %g FT'
                  % (CRITERIA[crit].upper(), bottom), ndim=2, sec='pipe16', length=50,
                  nseg=50, rows=[(0.0, 0.0, 2, 5.0)], soil=[(crit, bottom, soil[2])],
                  cases=[dict(name='150 KIPS DOWN, 10 KIPS ALONG Y', V=1.5e5, H=1.0e4)])
    for bottom in (80.0, 200.0, 2000.0):
        sweep('g_deep_3d_2x2_pipe16_stiffclay_capsprings_bottom%d' % bottom, n=2, min_step=0.0,
              family='deep_layer_3d', feature='cap springs, stiff clay to %g ft' % bottom,
              title='2 X 2 16 IN PIPES, CAP ON SOIL SPRINGS, STIFF CLAY ENDING AT %g FT'
              % bottom, soil=[(3, bottom + 3.0, CLAY80[2])], cap=SPRINGS,
              cases=[dict(name='40 KIPS DOWN, 10 KIPS ALONG Y', V=40000.0, H=10000.0)], **G22)

    # ---- every criterion with no load -------------------------------------------------
    for crit in range(1, 15):
        soil = criterion_soil(crit)
        axial = 'user' if crit in (5, 12) else 'gen'
        for ctag, ndim, cap, lev in (('capsprings', 3, SPRINGS, -3.0), ('embcap', 2, PASSIVE,
                                                                         -3.0),
                                     ('free_lev0', 3, None, 0.0)):
            if ctag == 'capsprings' and crit == 5:
                # Cap springs in a layer of user p-y curves need the cap's own user set
                # (refused without): the family's turn is drawn all the same.
                w.pairs_of('no_load_every_criterion', None)
                continue
            sweep('g_noload_%dd_2x2_pipe16_%s_c%02d_%s' % (ndim, ctag, crit, CRIT_SHORT[crit]),
                  min_step=0.0, family='no_load_every_criterion',
                  feature='%d-D %s' % (ndim, ctag),
                  title='%d-D 2 X 2 16 IN PIPES, CAP %s, IN %s, NO LOAD'
                  % (ndim, ctag.upper(), CRITERIA[crit].upper()), ndim=ndim, soil=soil,
                  axial=axial, cap=cap, cases=[dict(name='NO LOAD, NO SOIL MOVEMENT')],
                  **dict(G22, level=lev, rows=G22['rows'] if ndim == 3 else BENT22))

    # ---- each load component alone on the models of this issue ------------------------
    # (name, vertical, lateral, moment, torque in lb and lb-in, plan)
    alone = [
        ('3d_2x2_pipe16_stiffclay_capsprings', 3.0e5, 2.0e4, 2.0e6, 1.0e6,
         dict(G22, soil=[CLAY80], cap=SPRINGS,
              title='2 X 2 16 IN PIPES, CAP ON SOIL SPRINGS IN STIFF CLAY')),
        ('si_3d_2x2_bored600_stiffclay_capsprings', kN(2000.0), kN(200.0), kNm(1000.0),
         kNm(500.0), dict(si=True, sec='bored600', length=ft(15.0), nseg=50, level=ft(-1.0),
                          rows=grid(2, 2, ft(1.8), ft(1.8)), soil=[STIFF_CLAY_120],
                          cap=dict(SPRINGS, dims=(ft(3.0), ft(3.0), ft(1.0))),
                          title='2 X 2 600 MM BORED PILES, CAP ON SOIL SPRINGS, STIFF CLAY')),
        ('si_3d_bent_hp14_embcap_3layers', kN(800.0), kN(37.0), kNm(169.0), kNm(100.0),
         dict(bent_hp[3], title='3-D BENT OF HP14X73, CAP EMBEDDED, 3 LAYERS')),
        ('si_2d_bent_hp14_embcap_3layers', kN(800.0), kN(37.0), kNm(169.0), 0.0,
         dict(bent_hp[2], title='2-D BENT OF HP14X73, CAP EMBEDDED, 3 LAYERS')),
        ('si_3d_row2_sq18_stiffclay', kN(1000.0), kN(100.0), kNm(200.0), kNm(100.0),
         dict(si=True, sec='sq18', length=ft(18.0), nseg=60, level=-3.0,
              rows=[(0.0, ft(-0.7), 0.0, 90.0), (0.0, ft(0.7), 0.0, 90.0)],
              capdims=(ft(1.2), ft(2.6), ft(1.0)), soil=[STIFF_CLAY_120],
              title='3-D ROW OF TWO 18 IN SQUARE CONCRETE PILES IN STIFF CLAY')),
        ('si_2d_row2_sq18_stiffclay', kN(1000.0), kN(100.0), kNm(200.0), 0.0,
         dict(si=True, ndim=2, sec='sq18', length=ft(18.0), nseg=60, level=-3.0,
              rows=[(0.0, 0.0, 2, ft(1.4))], capdims=(ft(1.2), ft(2.6), ft(1.0)),
              soil=[STIFF_CLAY_120],
              title='2-D ROW OF TWO 18 IN SQUARE CONCRETE PILES IN STIFF CLAY')),
    ]
    for name, V, H, M, T, plan in alone:
        for comp, v, size in components(plan.get('ndim', 3), V, H, M, T):
            p = dict(plan, title='%s, %s ALONE' % (plan['title'], comp))
            sweep('g_alone_%s_%s%s' % (name, comp, mag(v)), min_step=0.0,
                  family='one_component_' + name,
                  feature='%s alone, %s %s' % (comp, size, 'negative' if v < 0 else
                                               'positive'),
                  cases=[{'name': '%s = %s ALONE' % (comp, fnum(v)), PLAN_KEY[comp]: v}], **p)

    # ---- soil movement with and without a cap load ------------------------------------
    for stag, soil in (('stiffclay', CLAY80), ('sand', (4, None, SAND)),
                       ('softclay', SOFT_CLAY_120)):
        for ctag, ndim, cap, lev in (('free_lev0', 2, None, 0.0), ('free_lev3', 2, None, -3.0),
                                     ('embcap', 2, PASSIVE, -3.0), ('free_lev0', 3, None, 0.0),
                                     ('free_lev3', 3, None, -3.0), ('embcap', 3, PASSIVE, -3.0),
                                     ('capsprings', 3, SPRINGS, -3.0)):
            for ltag, lname, ld in (('noload', 'NO LOAD', {}),
                                    ('V300k', '300 KIPS DOWN', dict(V=3.0e5)),
                                    ('V300k_Hm20k', '300 KIPS DOWN, 20 KIPS ALONG -Y',
                                     dict(V=3.0e5, H=-2.0e4))):
                sweep('g_move_%dd_2x2_pipe16_%s_%s_%s' % (ndim, stag, ctag, ltag),
                      min_step=0.0, family='move_with_without_load_%dd' % ndim,
                      feature='%s, %s, %s' % (stag, ctag, lname.lower()),
                      title='%d-D 2 X 2 16 IN PIPES, CAP %s, %s MOVING 0.5 IN, %s'
                      % (ndim, ctag.upper(), stag.upper(), lname), ndim=ndim, soil=[soil],
                      cap=cap, movement=UNIFORM05,
                      cases=[dict(name='%s, SOIL MOVING 0.5 IN ALONG Y' % lname, **ld)],
                      **dict(G22, level=lev, rows=G22['rows'] if ndim == 3 else BENT22))
    return w.out


def hp_bent():
    """The embedded bent of item 3 in SI, as {ndim: plan}: HP14X73 piles 15 m long, a pair
    battered 1:4 outwards with pinned heads at Y = -+1.5 m and a vertical row between them
    on a rotational spring; in 2-D each row holds 2 piles 1.8 m apart, in 3-D they stand at
    Z = +-0.9 m. Heads 1 m below the ground under a cap 4.2 x 2.6 x 1 m embedded with its
    passive resistance; soft clay 2 m, stiff clay 4 m, then sand (the issue names 3 layers:
    these are the values a designer would give such a site)."""
    b = math.degrees(math.atan(0.25))
    soil = [(1, ft(2.0), [[55.0, 500.0, 0, 0, 0, 0.02, 0, 0, 0]] * 2),
            (3, ft(4.0), STIFF_CLAY), (4, None, SAND)]
    common = dict(si=True, sec='hp14', length=ft(15.0), nseg=50, level=ft(-1.0), soil=soil,
                  cap=dict(opt=1, dims=(ft(4.2), ft(2.6), ft(1.0))))
    rows3 = []
    for z in (-0.9, 0.9):
        rows3 += [(ft(-1.5), ft(z), 180.0, 90.0 - b, 'pinned'), (0.0, ft(z), 0.0, 90.0, 'spring'),
                  (ft(1.5), ft(z), 0.0, 90.0 - b, 'pinned')]
    rows2 = [(ft(-1.5), -b, 2, ft(1.8), 'pinned'), (0.0, 0.0, 2, ft(1.8), 'spring'),
             (ft(1.5), b, 2, ft(1.8), 'pinned')]
    return {3: dict(common, rows=rows3), 2: dict(common, ndim=2, rows=rows2)}
