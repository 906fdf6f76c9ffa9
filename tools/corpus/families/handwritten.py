"""Hand-written families of the default set: models that once went wrong."""
import math

from ..soil import CRITERIA
from .stock import ELASTIC150, SAND, SOFT_CLAY_600, STEPS, STIFF_CLAY, STIFF_CLAY_K, grid, kips


def families():
    """The hand-written models: (file stem, plan)."""
    out = []

    def add(stem, **plan):
        plan.setdefault('name', stem)
        out.append((stem, plan))

    # A 2-D row of one fixed-head 16 in pipe, 40 ft, in soft clay c 600 psf, lateral alone,
    # either way, head at and below the ground; the 3-D twin.
    for H in (5000.0, 20000.0, 60000.0):
        for sgn in (1, -1):
            for lev in (0.0, -3.0):
                add('f_2d_pipe16_softclay_H%d%s_lev%g'
                    % (H / 1000, 'p' if sgn > 0 else 'n', abs(lev)),
                    title='2-D SINGLE 16 IN PIPE 40 FT FIXED HEAD IN SOFT CLAY, %s KIPS LATERAL'
                    % kips(sgn * H), ndim=2, sec='pipe16', length=40, nseg=60,
                    rows=[(0.0, 0.0, 1, 0.0)], level=lev, soil=[(1, None, SOFT_CLAY_600)],
                    cases=[dict(name='LATERAL %s KIPS' % kips(sgn * H), H=sgn * H)])
    for H in (10000.0, 40000.0):
        add('f_3d_pipe16_softclay_H%d' % (H / 1000),
            title='3-D TWIN: SINGLE 16 IN PIPE 40 FT FIXED HEAD IN SOFT CLAY, %s KIPS' % kips(H),
            ndim=3, sec='pipe16', length=40, nseg=60, rows=[(0.0, 0.0, 0.0, 90.0)],
            soil=[(1, None, SOFT_CLAY_600)], cases=[dict(name='LATERAL', H=H)])
    # 2-D 2 x 2 bent of 24 in / 16 in pipe sections in clay over sand; a tapered pile; a
    # three-section pile.
    clay_sand = [(1, 12.0, [[55.0, 500.0, 0, 0, 0, 0.02, 0, 0, 0],
                            [55.0, 700.0, 0, 0, 0, 0.02, 0, 0, 0]]),
                 (4, None, [[60.0, 0, 34.0, 60.0, 0, 0, 0, 0, 0]] * 2)]
    for st in (1.0, 0.25):
        add('f_2d_bent2x2_pipe24_16_step%g' % st,
            title='2-D BENT OF 2 ROWS OF 2 PIPES 24 IN OVER 16 IN, CLAY OVER SAND', ndim=2,
            sec=[('pipe24', 0.4), ('pipe16', 1.0)], length=60, nseg=60,
            rows=[(-4.0, 0.0, 2, 6.0), (4.0, 0.0, 2, 6.0)], soil=clay_sand,
            cases=[dict(name='300 KIPS DOWN, 40 KIPS LATERAL', V=300000.0, H=40000.0,
                        facinc=st)])
    add('f_2d_timber_tapered', title='2-D BENT OF TAPERED TIMBER PILES IN CLAY OVER SAND',
        ndim=2, sec=('taper', 14.0, 9.0), length=35, nseg=50,
        rows=[(-3.0, 0.0, 3, 4.0), (3.0, 0.0, 3, 4.0)], soil=clay_sand,
        cases=[dict(name='90 KIPS DOWN, 8 KIPS LATERAL', V=90000.0, H=8000.0)])
    add('f_2d_three_sections', title='2-D ROW OF PILES WITH THREE SECTIONS IN CLAY OVER SAND',
        ndim=2, sec=[('pipe24', 0.25), ('pipe16', 0.6), ('pipe12', 1.0)], length=60, nseg=60,
        rows=[(0.0, 0.0, 2, 6.0)], soil=clay_sand,
        cases=[dict(name='100 KIPS DOWN, 20 KIPS LATERAL', V=100000.0, H=20000.0)])
    # 2-D movement that is zero everywhere, or only along Z, against no movement at all.
    b = math.degrees(math.atan(0.25))
    for mv, tag in ((None, 'none'), ([(0.0, 0.0, 0.0), (30.0, 0.0, 0.0)], 'zero'),
                    ([(0.0, 0.0, 0.5), (20.0, 0.0, 0.0)], 'alongz')):
        for rows, rtag in (([(-4.0, 0.0, 2, 6.0), (4.0, 0.0, 2, 6.0)], 'vertical'),
                           ([(-4.0, -b, 2, 6.0), (4.0, b, 2, 6.0)], 'battered')):
            for V in (0.0, 200000.0):
                add('f_2d_movement_%s_%s_V%d' % (tag, rtag, V / 1000),
                    title='2-D BENT, %s ROWS, CLAY OVER SAND, SOIL MOVEMENT: %s'
                    % (rtag.upper(), tag.upper()), ndim=2, sec='pipe16', length=50, nseg=50,
                    rows=rows, soil=clay_sand, movement=mv,
                    cases=[dict(name='%s KIPS DOWN, 20 KIPS LATERAL' % kips(V), V=V,
                                H=20000.0)])
    # Symmetric groups in stiff clay without free water, heads 3 ft below the ground,
    # vertical load alone, at every load step; twins in clay with an initial k and in sand.
    for st in STEPS:
        for crit, vals, tag in ((3, STIFF_CLAY, 'c3'), (10, STIFF_CLAY_K, 'c10'),
                                (4, SAND, 'sand')):
            if tag != 'c3' and st not in (1.0, 0.25, 0.05):
                continue
            add('f_stiffclay_2x2_hp14_%s_step%g' % (tag, st),
                title='2 X 2 HP14X73 IN %s, HEADS 3 FT BELOW GROUND, VERTICAL ALONE'
                % CRITERIA[crit].upper(), sec='hp14', length=50, nseg=50,
                rows=grid(2, 2, 5.0, 5.0), level=-3.0, soil=[(crit, None, vals)],
                cases=[dict(name='600 KIPS DOWN', V=600000.0, facinc=st)])
        add('f_stiffclay_3x3_pipe16_step%g' % st,
            title='3 X 3 16 IN PIPES IN STIFF CLAY W/O FREE WATER, HEADS 3 FT DOWN, VERTICAL',
            sec='pipe16', length=50, nseg=40, rows=grid(3, 3, 4.0, 4.0), level=-3.0,
            soil=[(3, None, STIFF_CLAY)], cases=[dict(name='1200 KIPS DOWN', V=1.2e6, facinc=st)])
        b = math.degrees(math.atan(4.0))
        six = [(-5.0, -2.5, 180.0, b), (0.0, -2.5, 0.0, 90.0), (5.0, -2.5, 0.0, b),
               (-5.0, 2.5, 180.0, b), (0.0, 2.5, 0.0, 90.0), (5.0, 2.5, 0.0, b)]
        add('f_stiffclay_six_battered_step%g' % st,
            title='SIX HP14X73, OUTER LINES BATTERED 1:4 OUTWARD, STIFF CLAY, VERTICAL ALONE',
            sec='hp14', length=50, nseg=50, rows=six, level=-3.0,
            soil=[(3, None, STIFF_CLAY)], cases=[dict(name='800 KIPS DOWN', V=8.0e5, facinc=st)])
        add('f_stiffclay_si_2x2_pipe_step%g' % st,
            title='SI: 2 X 2 PIPES 406 MM IN STIFF CLAY W/O FREE WATER, HEADS 1 M DOWN',
            si=True, sec='pipe16', length=50, nseg=50, rows=grid(2, 2, 5.0, 5.0), level=-3.3,
            soil=[(3, None, STIFF_CLAY)], cases=[dict(name='2700 KN DOWN', V=6.0e5, facinc=st)])
    for tol, tag in ((1.0e-8, 'tol100'),):
        for st in (1.0, 0.25):
            add('f_stiffclay_2x2_hp14_c3_%s_step%g' % (tag, st),
                title='2 X 2 HP14X73 IN STIFF CLAY W/O FREE WATER, 1/100 PILE TOLERANCE',
                sec='hp14', length=50, nseg=50, rows=grid(2, 2, 5.0, 5.0), level=-3.0,
                soil=[(3, None, STIFF_CLAY)], tol=tol,
                cases=[dict(name='600 KIPS DOWN', V=600000.0, facinc=st)])
    # Embedded cap in that clay: vertical alone at several steps; 1 kip lateral; lateral with
    # a moment at step 0.02.
    for st in (1.0, 0.5, 0.1):
        add('f_embcap_stiffclay_vert_step%g' % st,
            title='2 X 2 HP14X73 UNDER A CAP EMBEDDED 3 FT IN STIFF CLAY, VERTICAL ALONE',
            sec='hp14', length=50, nseg=50, rows=grid(2, 2, 5.0, 5.0), level=-3.0,
            cap=dict(opt=1, dims=(9.0, 9.0, 3.0)), soil=[(3, None, STIFF_CLAY)],
            cases=[dict(name='600 KIPS DOWN', V=600000.0, facinc=st)])
    for st in (1.0, 0.25):
        add('f_embcap_stiffclay_lat1k_step%g' % st,
            title='2 X 2 HP14X73 UNDER A CAP EMBEDDED 3 FT IN STIFF CLAY, 1 KIP LATERAL',
            sec='hp14', length=50, nseg=50, rows=grid(2, 2, 5.0, 5.0), level=-3.0,
            cap=dict(opt=1, dims=(9.0, 9.0, 3.0)), soil=[(3, None, STIFF_CLAY)],
            cases=[dict(name='1 KIP LATERAL', H=1000.0, facinc=st)])
    add('f_embcap_stiffclay_latmom_step0.02',
        title='2 X 2 HP14X73, CAP EMBEDDED 3 FT IN STIFF CLAY, LATERAL WITH MOMENT',
        sec='hp14', length=50, nseg=50, rows=grid(2, 2, 5.0, 5.0), level=-3.0,
        cap=dict(opt=1, dims=(9.0, 9.0, 3.0)), soil=[(3, None, STIFF_CLAY)],
        cases=[dict(name='400 KIPS DOWN, 20 KIPS LATERAL, 1200 KIP-IN', V=4.0e5, H=20000.0,
                    M=1.2e6, facinc=0.02)])
    # 3 x 3 HP group in that clay with soil movement along Y and Z; twins.
    for st in (1.0, 0.5, 0.25, 0.1):
        for crit, vals, tag in ((3, STIFF_CLAY, 'c3'), (10, STIFF_CLAY_K, 'c10'),
                                (4, SAND, 'sand')):
            if tag != 'c3' and st not in (1.0, 0.25):
                continue
            add('f_move_3x3_hp14_%s_step%g' % (tag, st),
                title='3 X 3 HP14X73 IN %s, SOIL MOVING ALONG Y AND Z' % CRITERIA[crit].upper(),
                sec='hp14', length=50, nseg=40, rows=grid(3, 3, 4.5, 4.5), level=0.0,
                soil=[(crit, None, vals)], movement=[(0.0, 1.0, 0.6), (15.0, 0.0, 0.0)],
                cases=[dict(name='900 KIPS DOWN, MOVING SOIL', V=9.0e5, facinc=st)])
    # A pile in an elastic subgrade with a uniform soil movement of 0.3 in.
    for nseg in (20, 60, 100):
        add('f_2d_elastic_uniform_move_seg%d' % nseg,
            title='2-D 16 IN PIPE 40 FT IN ELASTIC SUBGRADE, SOIL MOVING 0.3 IN UNIFORMLY',
            ndim=2, sec='pipe16', length=40, nseg=nseg, rows=[(0.0, 0.0, 1, 0.0)],
            soil=[(12, None, ELASTIC150)], axial='user',
            movement=[(0.0, 0.3, 0.0), (60.0, 0.3, 0.0)],
            cases=[dict(name='NO LOAD ON THE CAP', V=1000.0)])
    for mv, H, tag in ((None, -20000.0, 'load'),
                       ([(0.0, 0.3, 0.0), (60.0, 0.3, 0.0)], 0.0, 'movey'),
                       ([(0.0, 0.3, 0.0), (60.0, 0.3, 0.0)], -20000.0, 'movey_load'),
                       ([(0.0, 0.0, 0.3), (60.0, 0.0, 0.3)], -20000.0, 'movez_load')):
        add('f_3d_elastic_%s' % tag,
            title='16 IN PIPE IN ELASTIC SUBGRADE, UNIFORM SOIL MOVEMENT 0.3 IN: %s' % tag.upper(),
            sec='pipe16', length=40, nseg=60, rows=[(0.0, 0.0, 0.0, 90.0)],
            soil=[(12, None, ELASTIC150)], axial='user', movement=mv,
            cases=[dict(name='20 KIPS ALONG -Y' if H else 'NO LATERAL LOAD', H=H, V=1000.0)])
    for crit, vals, tag in ((4, SAND, 'sand'), (1, SOFT_CLAY_600, 'softclay')):
        add('f_3d_%s_movez_load' % tag,
            title='16 IN PIPE IN %s, SOIL MOVING 0.3 IN ALONG Z, 20 KIPS ALONG -Y' % tag.upper(),
            sec='pipe16', length=40, nseg=60, rows=[(0.0, 0.0, 0.0, 90.0)],
            soil=[(crit, None, vals)], movement=[(0.0, 0.0, 0.3), (60.0, 0.0, 0.3)],
            cases=[dict(name='20 KIPS ALONG -Y', H=-20000.0)])
    for head in ('fixed', 'pinned'):
        add('f_3d_userpy_move_%s' % head,
            title='2 X 2 PIPES ON USER P-Y CURVES, SOIL MOVING 0.3 IN, %s HEADS' % head.upper(),
            sec='pipe16', length=40, nseg=40, rows=grid(2, 2, 5.0, 5.0), head=head,
            soil=[(5, None, None)], axial='user', movement=[(0.0, 0.3, 0.2), (60.0, 0.3, 0.2)],
            cases=[dict(name='400 KIPS DOWN', V=4.0e5)])
    for head, lev in (('pinned', 0.0), ('fixed', 5.0), ('pinned', 5.0)):
        add('f_3d_elastic_2x2_uniform_move_%s_lev%g' % (head, lev),
            title='2 X 2 PIPES IN ELASTIC SUBGRADE, SOIL MOVING 0.3 IN ALONG Y AND Z, %s HEADS'
            % head.upper(), sec='pipe16', length=40, nseg=40, rows=grid(2, 2, 5.0, 5.0),
            head=head, level=lev, soil=[(12, None, ELASTIC150)], axial='user',
            movement=[(0.0, 0.3, 0.3), (60.0, 0.3, 0.3)],
            cases=[dict(name='200 KIPS DOWN', V=2.0e5)])
    add('f_2d_userpy_move', title='2-D ROW ON USER P-Y CURVES, SOIL MOVING 0.3 IN',
        ndim=2, sec='pipe16', length=40, nseg=40, rows=[(0.0, 0.0, 2, 6.0)],
        soil=[(5, None, None)], axial='user', movement=[(0.0, 0.3, 0.0), (60.0, 0.3, 0.0)],
        cases=[dict(name='200 KIPS DOWN', V=2.0e5)])
    return out
