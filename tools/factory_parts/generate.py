#!/usr/bin/env python3
"""Writes core/factory/FactoryPartData.cpp: the thirty measured factory parts in the part text form.

Each part is modelled from the physics of the object it names: a mode series for its shape
(free bar, plate, membrane, shell ring, cylinder, string, box of panels, air cavity), decays
from a loss curve for its material, amplitudes from how a strike excites and the body radiates
each mode, and a 2048-sample attack at 48 kHz made of a filtered noise burst with a few of the
part's own modes ringing up. Everything random comes from a fixed-seed generator of our own,
so the output is the same on every run and every machine.

Run from anywhere: python3 tools/factory_parts/generate.py [output.cpp]
"""

import math
import os
import struct
import sys

SAMPLE_RATE = 48000.0
ATTACK_SAMPLES = 2048
MAX_MODE_HZ = 18000.0


# ----------------------------------------------------------------------------------------
# Random numbers: splitmix64, seeded per part from its name, so adding or reordering parts
# never changes the others.

class Random:
    def __init__(self, text):
        h = 0xcbf29ce484222325
        for byte in text.encode("ascii"):
            h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
        self.state = h

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def uniform(self, lo=0.0, hi=1.0):
        return lo + (hi - lo) * ((self.next64() >> 11) / float(1 << 53))

    def gauss(self):
        u1 = max(self.uniform(), 1e-300)
        u2 = self.uniform()
        return math.sqrt(-2.0 * math.log(u1)) * math.cos(2.0 * math.pi * u2)

    def lognormal(self, sigma):
        return math.exp(sigma * self.gauss())


# ----------------------------------------------------------------------------------------
# Mode series. Each returns a list of (frequency in arbitrary units, excitation weight 0..1).

def free_beam_roots(count):
    roots = [4.730041, 7.853205, 10.995608, 14.137165, 17.278760]
    while len(roots) < count:
        roots.append((2 * len(roots) + 3) * math.pi / 2)
    return roots[:count]


def beam(count, scale=1.0, shear=0.0, weight=1.0):
    """Bending modes of a free (or, with the same roots, clamped) bar. Shear and rotary
    inertia pull the upper modes down in thick bars (wood, rail): f / sqrt(1 + shear * f)."""
    b1 = free_beam_roots(1)[0]
    out = []
    for i, b in enumerate(free_beam_roots(count)):
        r = (b / b1) ** 2
        r = r / math.sqrt(1.0 + shear * r) * math.sqrt(1.0 + shear)
        out.append((scale * r, weight / (1.0 + 0.15 * i)))
    return out


def harmonic(count, scale, weight=1.0, stretch=0.0):
    return [(scale * n * math.sqrt(1.0 + stretch * n * n), weight / (1.0 + 0.2 * (n - 1)))
            for n in range(1, count + 1)]


def ring(n):
    """Bending of a thin ring or the rim of a shell in its n-th circumferential mode."""
    return n * (n * n - 1) / math.sqrt(n * n + 1)


def shell(max_n, axial_families, doublet_split, rng, weight=1.0):
    """A bell, bowl or glass: the (n, 0) rim modes and, stiffer, the (n, m) families
    above them. Any asymmetry splits each mode into a close pair."""
    out = []
    base = ring(2)
    for m, (stiffening, family_weight) in enumerate(axial_families):
        for n in range(2, max_n + 1):
            r = ring(n) / base * stiffening * (1.0 + 0.04 * m * (n - 2))
            w = weight * family_weight / (1.0 + 0.25 * (n - 2))
            out.append((r, w))
            if doublet_split > 0.0:
                split = doublet_split * rng.uniform(0.4, 1.6)
                out.append((r * (1.0 + split), w * rng.uniform(0.5, 0.95)))
    return out


def rect_plate(max_m, max_n, aspect, free_edges, weight=1.0, ortho=1.0):
    """A rectangular plate. Simply supported edges give (m^2 + ortho (aspect n)^2); free
    edges use the free-bar wavenumbers (0, 1.506, 2.5, 3.5, ...) and add the twisting mode,
    which is the lowest of a free plate."""
    def g(k):
        if not free_edges:
            return float(k)
        return 0.0 if k == 0 else 1.506 if k == 1 else k + 0.5

    start = 0 if free_edges else 1
    out = []
    for m in range(start, max_m + 1):
        for n in range(start, max_n + 1):
            gm, gn = g(m), g(n)
            f = gm * gm + ortho * (aspect * gn) ** 2
            if free_edges:
                f += 0.3 * gm * gn * aspect  # the plate's twisting stiffness couples the two
            if f <= 0.0:
                continue
            # a blow near the middle drives the modes that are symmetric about it hardest
            # (odd indices with supported edges, even ones in the free-bar numbering)
            parity = 0 if free_edges else 1
            symmetric = m % 2 == parity and n % 2 == parity
            w = weight * (1.0 if symmetric else 0.55) / (1.0 + 0.05 * (m + n))
            out.append((f, w))
    if free_edges:
        out.append((0.6 * 2.27 * min(1.0, aspect * aspect), weight * 0.8))
    return out


CIRCULAR_FREE = [
    # free circular plate, (diameters m, circles n): frequency relative to (2, 0)
    ((2, 0), 1.000), ((0, 1), 1.730), ((3, 0), 2.328), ((1, 1), 3.910), ((4, 0), 4.110),
    ((5, 0), 6.300), ((2, 1), 6.940), ((0, 2), 7.340), ((6, 0), 8.950), ((3, 1), 10.30),
    ((1, 2), 11.70), ((7, 0), 12.02), ((4, 1), 14.10), ((2, 2), 16.70), ((0, 3), 17.10),
]


def circular_plate(max_order, doublet_split, rng, weight=1.0):
    """A free disc: measured low modes, Chladni's law above them; the modes with nodal
    diameters split into pairs when anything (a knob, a handle) breaks the symmetry."""
    out = []
    listed = {mn for mn, _ in CIRCULAR_FREE}
    modes = list(CIRCULAR_FREE)
    for m in range(0, max_order + 1):
        for n in range(0, max_order // 2 + 1):
            if (m, n) in listed or m + 2 * n < 2 or (m < 2 and n == 0):
                continue
            # Chladni's law: frequency grows as (m + 2n)^2 once the pattern is fine
            modes.append(((m, n), 0.25 * (m + 2 * n + 0.2) ** 2))
    for (m, n), r in modes:
        if m + 2 * n > max_order:
            continue
        w = weight * (1.0 if m == 0 else 0.7) / (1.0 + 0.12 * (m + 2 * n))
        out.append((r, w))
        if m > 0 and doublet_split > 0.0:
            out.append((r * (1.0 + doublet_split * rng.uniform(0.3, 1.5)), w * rng.uniform(0.4, 0.9)))
    return out


def cylinder(radius, length, thickness, max_m, max_n, weight=1.0):
    """Donnell's thin cylindrical shell, in units of its ring frequency."""
    nu = 0.3
    beta2 = thickness * thickness / (12.0 * radius * radius)
    out = []
    for m in range(1, max_m + 1):
        lam = m * math.pi * radius / length
        for n in range(1, max_n + 1):
            k2 = lam * lam + n * n
            omega2 = (1 - nu * nu) * lam ** 4 / (k2 * k2) + beta2 * k2 * k2
            out.append((math.sqrt(omega2), weight / (1.0 + 0.2 * (m - 1) + 0.04 * n)))
    return out


def membrane(loading, weight=1.0):
    """A drum head: Bessel-zero ratios, the lower modes pushed about by the air they move."""
    ideal = [((0, 1), 1.000), ((1, 1), 1.594), ((2, 1), 2.136), ((0, 2), 2.296), ((3, 1), 2.653),
             ((1, 2), 2.918), ((4, 1), 3.156), ((2, 2), 3.501), ((0, 3), 3.600), ((5, 1), 3.652),
             ((3, 2), 4.060), ((6, 1), 4.154), ((1, 3), 4.230), ((4, 2), 4.601), ((7, 1), 4.832),
             ((2, 3), 4.903), ((0, 4), 4.931), ((5, 2), 5.131), ((8, 1), 5.412), ((3, 3), 5.540)]
    out = []
    for (m, n), r in ideal:
        shift = loading.get((m, n), 1.0)
        w = weight * (1.0 if m == 0 else 0.6) / (1.0 + 0.5 * (m + n - 1))
        out.append((r * shift, w))
    return out


def box(panels, air, rng):
    """A box of panels (crate, drawer, housing, carriage): each panel a simply supported
    plate of its own size; the enclosed air adds its cavity modes."""
    out = []
    for size, aspect, w in panels:
        for f, pw in rect_plate(8, 8, aspect, False, w):
            out.append((size * f * rng.uniform(0.985, 1.015), pw))
    for f, w in air:
        out.append((f, w))
    return out


def string(count, stretch, strike_point, doublets, split, rng):
    """A stiff string: n sqrt(1 + B n^2); a strike at strike_point weighs harmonic n by
    |sin(n pi x)| / n; the two polarisations of the lowest harmonics ring apart."""
    out = []
    for n in range(1, count + 1):
        r = n * math.sqrt(1.0 + stretch * n * n) / math.sqrt(1.0 + stretch)
        w = max(abs(math.sin(n * math.pi * strike_point)), 0.04) / n
        out.append((r, w))
        if n <= doublets:
            out.append((r * (1.0 + split * rng.uniform(0.5, 1.5)), w * rng.uniform(0.3, 0.7)))
    return out


# ----------------------------------------------------------------------------------------
# Materials: a loss curve T60(f) = 1 / (1/t_low + (f/f1)^p) through t_low at DC and t_ref
# at f_ref, and how steeply the amplitudes of the higher modes fall.

MATERIALS = {
    #              t_low  f_ref   t_ref  p    sigma  tilt
    "cast iron":   (1.4,  1000.0, 0.45,  1.0, 0.18, 0.55),
    "iron":        (9.0,  1000.0, 2.6,   1.0, 0.20, 0.35),
    "bright iron": (6.0,  2000.0, 2.2,   1.1, 0.18, 0.20),
    "pipe":        (7.0,  1000.0, 2.8,   1.1, 0.15, 0.35),
    "lid":         (3.5,  1000.0, 1.1,   1.0, 0.20, 0.35),
    "gate":        (3.2,  1000.0, 1.2,   1.0, 0.25, 0.40),
    "sheet":       (2.2,  1000.0, 0.7,   1.0, 0.22, 0.30),
    "housing":     (0.9,  1000.0, 0.32,  1.0, 0.25, 0.50),
    "gear":        (1.6,  2000.0, 0.55,  1.0, 0.20, 0.25),
    "platform":    (1.6,  1000.0, 0.45,  1.0, 0.25, 0.55),
    "carriage":    (1.1,  1000.0, 0.35,  1.0, 0.25, 0.50),
    "rail":        (9.0,  1000.0, 3.4,   1.0, 0.15, 0.30),
    "tank":        (2.4,  1000.0, 0.9,   1.0, 0.22, 0.45),
    "glass bowl":  (14.0, 1000.0, 6.0,   1.0, 0.15, 0.25),
    "wine glass":  (0.9,  3000.0, 0.5,   1.3, 0.15, 0.20),
    "glass rim":   (2.6,  3000.0, 1.1,   1.3, 0.15, 0.15),
    "jar":         (2.8,  1000.0, 1.4,   1.0, 0.20, 0.35),
    "window":      (1.6,  1000.0, 0.65,  1.0, 0.20, 0.35),
    "bottle":      (2.2,  1000.0, 1.2,   1.0, 0.20, 0.35),
    "thin glass":  (5.0,  1000.0, 2.4,   1.0, 0.15, 0.25),
    "skin":        (0.8,  300.0,  0.35,  1.3, 0.15, 1.30),
    "crate":       (0.4,  500.0,  0.14,  1.2, 0.22, 0.90),
    "block":       (0.35, 1000.0, 0.16,  1.1, 0.18, 0.80),
    "table":       (0.55, 500.0,  0.18,  1.2, 0.22, 0.95),
    "drawer":      (0.3,  500.0,  0.11,  1.2, 0.25, 0.85),
    "taut wire":   (5.0,  2000.0, 1.6,   1.6, 0.10, 0.0),
    "low wire":    (8.0,  2000.0, 2.0,   1.5, 0.10, 0.0),
    "thin wire":   (3.5,  2000.0, 1.1,   1.6, 0.10, 0.0),
}


def decay_of(material, hz, rng, multiplier=1.0):
    t_low, f_ref, t_ref, p, sigma, _ = MATERIALS[material]
    f1 = f_ref / ((1.0 / t_ref - 1.0 / t_low) ** (1.0 / p))
    t = 1.0 / (1.0 / t_low + (hz / f1) ** p)
    return min(max(t * multiplier * rng.lognormal(sigma), 0.025), 29.0)


# ----------------------------------------------------------------------------------------
# Attacks: a strike on the material. A burst of filtered noise (its colour and length set
# by how hard and how damped the material is), the strongest few modes ringing up, optional
# rattles after the blow, all dying away inside the 2048 samples.

def attack(filters, rise_ms, noise_ms, noise_gain, mode_gain, mode_up_ms, whole_ms, modes, bright, rattles=()):
    return dict(filters=filters, rise_ms=rise_ms, noise_ms=noise_ms, noise_gain=noise_gain,
                mode_gain=mode_gain, mode_up_ms=mode_up_ms, whole_ms=whole_ms, modes=modes,
                bright=bright, rattles=list(rattles))


# filters: (kind, Hz, Q); rise, noise, mode ring-up and whole lengths in ms; modes: how many
# of the part's modes ring in the attack; bright: how much a strike favours the upper modes
# in the first milliseconds (r^bright); rattles: (ms after the blow, gain) of loose parts
ATTACKS = {
    "wood":        attack([("lp", 1600, 0.7), ("lp", 2600, 0.6), ("hp", 60, 0.7)], 0.25, 2.4, 1.0, 0.55, 0.5, 6.0, 6, -0.2),
    "block":       attack([("lp", 4200, 0.7), ("hp", 200, 0.7)], 0.15, 1.2, 1.0, 0.70, 0.3, 5.0, 5, 0.0),
    "box":         attack([("lp", 1400, 0.7), ("hp", 50, 0.7)], 0.30, 3.0, 1.0, 0.50, 0.6, 7.0, 6, -0.2,
                          [(7.5, 0.35), (15.0, 0.15)]),
    "heavy":       attack([("hp", 250, 0.7), ("lp", 5000, 0.7)], 0.10, 2.0, 0.8, 1.00, 0.4, 16.0, 8, 0.35),
    "metal":       attack([("hp", 900, 0.7), ("lp", 9000, 0.7)], 0.08, 1.2, 0.9, 0.90, 0.3, 14.0, 8, 0.55),
    "machine":     attack([("hp", 300, 0.7), ("lp", 6000, 0.5)], 0.10, 3.0, 1.0, 0.60, 0.4, 12.0, 6, 0.3,
                          [(6.5, 0.40), (13.0, 0.22), (21.0, 0.12)]),
    "glass":       attack([("hp", 2500, 0.7), ("lp", 16000, 0.7)], 0.03, 0.5, 1.0, 0.70, 0.2, 11.0, 8, 0.6),
    "thick glass": attack([("hp", 1200, 0.7), ("lp", 12000, 0.7)], 0.05, 0.8, 1.0, 0.75, 0.3, 12.0, 8, 0.5),
    "skin":        attack([("lp", 900, 0.7), ("lp", 1600, 0.7), ("hp", 40, 0.7)], 0.40, 4.0, 0.6, 1.00, 1.0, 18.0, 5, 0.0),
    "wire":        attack([("hp", 2000, 0.7), ("lp", 12000, 0.7)], 0.05, 0.6, 0.8, 1.00, 0.2, 16.0, 10, 0.4),
}


class Biquad:
    def __init__(self, kind, hz, q):
        w = 2.0 * math.pi * hz / SAMPLE_RATE
        alpha = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        if kind == "lp":
            b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
        elif kind == "hp":
            b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
        else:
            raise ValueError(kind)
        a0 = 1 + alpha
        self.b = [x / a0 for x in b]
        self.a = [-2 * c / a0, (1 - alpha) / a0]
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def process(self, x):
        y = self.b[0] * x + self.b[1] * self.x1 + self.b[2] * self.x2 - self.a[0] * self.y1 - self.a[1] * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def peak_normalised(xs):
    peak = max(abs(x) for x in xs)
    return [x / peak for x in xs] if peak > 0 else xs


def make_attack(style, f0, modes, rng):
    a = ATTACKS[style]
    n = ATTACK_SAMPLES
    onset = 2 + int(rng.uniform(0, 4))

    def strike_noise(start, gain, length_ms):
        chain = [Biquad(*f) for f in a["filters"]]
        out = [0.0] * n
        for i in range(start, n):
            t = (i - start) / SAMPLE_RATE * 1000.0
            x = rng.gauss()
            for f in chain:
                x = f.process(x)
            out[i] = gain * x * (1.0 - math.exp(-t / a["rise_ms"])) * math.exp(-t / length_ms)
        return out

    noise = strike_noise(onset, 1.0, a["noise_ms"])
    for delay_ms, gain in a["rattles"]:
        start = onset + int(delay_ms * SAMPLE_RATE / 1000.0 * rng.uniform(0.85, 1.15))
        for i, x in enumerate(strike_noise(start, gain * rng.uniform(0.7, 1.2), a["noise_ms"] * 0.6)):
            noise[i] += x
    noise = peak_normalised(noise)

    struck = [(r, d, amp * r ** a["bright"]) for r, d, amp in modes if 30.0 < f0 * r < MAX_MODE_HZ]
    loudest = sorted(struck, key=lambda m: -m[2])[:a["modes"]]
    ringing = [0.0] * n
    for r, d, amp in loudest:
        hz = f0 * r
        phase = rng.uniform(0, 2 * math.pi)
        for i in range(onset, n):
            t = (i - onset) / SAMPLE_RATE
            up = 1.0 - math.exp(-t * 1000.0 / a["mode_up_ms"])
            ringing[i] += amp * up * math.exp(-6.91 * t / d) * math.sin(2 * math.pi * hz * t + phase)
    ringing = peak_normalised(ringing)

    fade = 384
    out = []
    for i in range(n):
        t = max(i - onset, 0) / SAMPLE_RATE * 1000.0
        x = a["noise_gain"] * noise[i] + a["mode_gain"] * ringing[i]
        x *= math.exp(-t / a["whole_ms"])
        if i >= n - fade:  # the recording was cut: fade it to silence rather than click
            x *= 0.5 + 0.5 * math.cos(math.pi * (i - (n - fade) + 1) / fade)
        out.append(x)
    return peak_normalised(out)


# ----------------------------------------------------------------------------------------
# Text form, as the core writes it: fixed decimals, samples as 16-bit words low byte first
# in the framework's memory-block form (byte count, a full stop, six bits per character).

BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def memory_block_text(data):
    bits = int.from_bytes(data, "little")
    chars = ((len(data) * 8) + 5) // 6
    return str(len(data)) + "." + "".join(BASE64[(bits >> (6 * i)) & 63] for i in range(chars))


def sample_bytes(samples):
    out = bytearray()
    for s in samples:
        v = max(-32767, min(32767, round(s * 32767.0)))  # round() ties to even, as the core does
        out += (v & 0xFFFF).to_bytes(2, "little")
    return bytes(out)


def as_float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def stored(value, decimals):
    """The nearest value at the text's precision that a 32-bit float holds well enough to
    write back the same digits (above 128 a float is coarser than five decimals)."""
    step = 10.0 ** -decimals
    base = round(value, decimals)
    for k in (0, 1, -1, 2, -2):
        candidate = round(base + k * step, decimals)
        if "%.*f" % (decimals, as_float32(candidate)) == "%.*f" % (decimals, candidate):
            return candidate
    raise ValueError(value)


def mode_text(r, d, a):
    return "%.5f,%.4f,%.5f" % (r, d, a)


# ----------------------------------------------------------------------------------------
# One part: candidates in, the measured modes out.

class Recipe:
    def __init__(self, name, family, f0, count, material, attack, candidates, given=None,
                 forced=(), keep_lowest=False, amp_ceiling=1.0, max_ratio=230.0):
        self.name, self.family, self.f0_text, self.count = name, family, f0, count
        self.material, self.attack = material, attack
        self.candidates = candidates  # fn(rng) -> list of (ratio, weight[, decay multiplier])
        self.given = given or []      # mode texts that open the row, kept as they are
        self.forced = forced          # ratios that must be kept (the set's extremes)
        self.keep_lowest = keep_lowest
        self.amp_ceiling = amp_ceiling
        self.max_ratio = max_ratio    # only LOW IRON reaches the set's top ratio


def parse_given(texts):
    return [tuple(float(v) for v in t.split(",")) for t in texts]


def build_modes(recipe, rng):
    f0 = float(recipe.f0_text)
    given = parse_given(recipe.given)
    floor = given[-1][0] if given else 0.0
    wanted = recipe.count - len(given)
    has_unit = any(r == 1.0 for r, _, _ in given)

    # no measured peak sits where the formula puts it; the wires, held taut, stray least
    spread = 0.0005 if recipe.family == "WIRE" else 0.003
    raw = []
    for c in recipe.candidates(rng):
        r, w = c[0], c[1]
        dm = c[2] if len(c) > 2 else 1.0
        if r != 1.0 and r not in recipe.forced:
            r *= 1.0 + spread * rng.gauss()
        raw.append((r, w, dm))

    tilt = MATERIALS[recipe.material][5]
    scored = []
    for r, w, dm in raw:
        if r <= floor * 1.0005 or f0 * r > MAX_MODE_HZ or r > recipe.max_ratio:
            continue
        strength = w * (max(r, 0.05) ** -tilt) * rng.lognormal(0.35)
        scored.append([r, strength, dm])

    forced = set(recipe.forced)
    if not has_unit:
        forced.add(1.0)

    # the analysis keeps the strongest peaks, and in a crowded octave only the few that
    # stand out of their neighbours; close neighbours merge into one
    octaves = {}
    for s in sorted(scored, key=lambda s: -s[1]):
        band = math.floor(math.log2(s[0]))
        rank = octaves.get(band, 0)
        octaves[band] = rank + 1
        s.append(s[1] / (1.0 + 0.3 * rank))
    chosen = [s for s in scored if s[0] in forced]
    rest = sorted((s for s in scored if s[0] not in forced),
                  key=(lambda s: s[0]) if recipe.keep_lowest else (lambda s: -s[3]))
    for s in rest:
        if len(chosen) >= wanted:
            break
        if all(abs(s[0] - c[0]) > max(0.0012 * c[0], 0.00005) for c in chosen):
            chosen.append(s)
    assert len(chosen) == wanted, (recipe.name, len(chosen), wanted)
    chosen.sort(key=lambda s: s[0])

    loudest = max(s[1] for s in chosen)
    modes = []
    for r, strength, dm, _ in chosen:
        a = max(recipe.amp_ceiling * strength / loudest, 0.0002)
        modes.append((r, decay_of(recipe.material, f0 * r, rng, dm), a))

    # round to the stored precision, then make the loudest exactly 1 (unless a given mode is)
    modes = [(stored(r, 5), stored(d, 4), stored(a, 5)) for r, d, a in modes]
    if recipe.amp_ceiling >= 1.0:
        top = max(range(len(modes)), key=lambda i: modes[i][2])
        modes[top] = (modes[top][0], modes[top][1], 1.0)
    return given, modes


def make_row(recipe):
    rng = Random(recipe.name)
    given, modes = build_modes(recipe, rng)
    everything = given + modes
    f0 = float(recipe.f0_text)

    ratios = [m[0] for m in everything]
    assert all(a < b for a, b in zip(ratios, ratios[1:])), recipe.name
    assert 1.0 in ratios, recipe.name
    assert max(m[2] for m in everything) == 1.0, recipe.name
    assert all(0.02 <= m[1] <= 30.0 and 0.0 <= m[2] <= 1.0 for m in everything), recipe.name
    assert len(everything) == recipe.count, recipe.name
    for m in everything:  # the core reads these into 32-bit floats and must write them back alike
        assert all("%.*f" % (n, as_float32(v)) == "%.*f" % (n, v) for v, n in zip(m, (5, 4, 5))), (recipe.name, m)

    samples = make_attack(recipe.attack, f0, everything, rng)
    words = sample_bytes(samples)
    assert len(words) == 4096
    assert max(abs(int.from_bytes(words[i:i + 2], "little", signed=True)) for i in range(0, 4096, 2)) == 32767

    mode_field = " ".join(recipe.given + [mode_text(*m) for m in modes])
    text = "v1;%s;%d;%s;%s" % (recipe.f0_text, recipe.count, mode_field, memory_block_text(words))
    return text, ratios


# ----------------------------------------------------------------------------------------
# The thirty objects.

def merge(*lists):
    out = []
    for l in lists:
        out.extend(l)
    return out


def relative(modes, index_of_fundamental):
    """Ratios to the mode taken as the fundamental; that one is exactly 1."""
    ordered = sorted(modes, key=lambda m: m[0])
    base = ordered[index_of_fundamental][0]
    out = []
    for i, m in enumerate(ordered):
        r = 1.0 if i == index_of_fundamental else m[0] / base
        out.append((r,) + tuple(m[1:]))
    return out


def jitter(modes, rng, amount):
    """Real objects are never the textbook: every mode sits a little off its formula."""
    return [(m[0] * (1.0 + amount * rng.gauss()),) + tuple(m[1:]) for m in modes]


def dark_iron(rng):
    # a thick cast-iron pan: free circular plate modes split by the handle
    return [(r, w) for r, w in jitter(circular_plate(14, 0.012, rng), rng, 0.01)]


def low_iron(rng):
    # a heavy iron block: a few thick-bar bending modes, then sparse, very high ringing modes
    low = beam(6, shear=0.01)
    high = [(27.31, 0.18), (41.62, 0.15), (58.94, 0.12), (83.27, 0.1), (112.48, 0.08),
            (147.83, 0.07), (190.36, 0.06), (239.11642, 0.05)]
    return [(1.0 if i == 0 else r * (1.0 + 0.008 * rng.gauss()), w) for i, (r, w) in enumerate(low)] + high


def open_iron(rng):
    # a cast-iron bell or pot: rim modes and their stiffer families; a hum below the prime
    modes = shell(12, [(1.0, 1.0), (1.55, 0.6), (2.3, 0.35), (3.1, 0.2)], 0.006, rng)
    modes = relative(jitter(modes, rng, 0.008), 0)
    return [(0.52 * (1.0 + 0.01 * rng.gauss()), 0.3, 1.4)] + modes


def high_iron(rng):
    # a small bent iron rod: bending in and out of its plane, torsion; hung on a cord,
    # whose swing and rock ring far below
    inplane = beam(9)
    outplane = beam(9, scale=1.072)
    corners = beam(8, scale=0.934, weight=0.45)  # the bends make each leg ring a little apart
    torsion = harmonic(9, 3.1, 0.3)
    modes = relative(jitter(inplane + outplane + corners + torsion, rng, 0.006), 1)
    return [(0.0711, 0.02, 0.6), (0.23 * (1.0 + 0.02 * rng.gauss()), 0.03, 0.8),
            (0.518 * (1.0 + 0.01 * rng.gauss()), 0.06)] + modes


def struck_pipe(rng):
    # a long steel pipe: free-bar bending, each mode a pair since no pipe is perfectly round;
    # high up, the wall's own ovalling modes
    modes = []
    for r, w in beam(18, shear=0.0015):
        modes.append((r, w))
        modes.append((r * (1.0 + 0.006 * rng.uniform(0.5, 1.5)), w * rng.uniform(0.5, 0.9)))
    modes = relative(jitter(modes, rng, 0.002), 0)
    wall = [(36.4 * ring(n) / ring(2), 0.15 / (n - 1)) for n in range(2, 5)]
    return modes + jitter(wall, rng, 0.01)


def lid(rng):
    # a domed metal lid: circular plate modes split by the knob; the knob rocks below
    modes = relative(jitter(circular_plate(16, 0.01, rng), rng, 0.012), 0)
    return [(0.63 * (1.0 + 0.01 * rng.gauss()), 0.25)] + modes


def gate(rng):
    # an iron gate: bars of several lengths between rails, and its frame swaying below
    bars = merge(beam(10, 1.0), beam(10, 1 / 0.85 ** 2, weight=0.8),
                 beam(10, 1 / 0.72 ** 2, weight=0.6), beam(8, 1 / 1.25 ** 2, weight=0.7))
    modes = relative(jitter(bars, rng, 0.01), 1)
    return modes + [(0.41, 0.2, 1.3), (0.77, 0.25)]


def sheet(rng):
    # a free sheet of thin metal
    return relative(jitter(rect_plate(9, 9, 0.72, True), rng, 0.01), 0)


def engine_housing(rng):
    # a cast housing of ribbed panels round an oil-filled space, on rubber mounts
    modes = box([(1.0, 0.8, 1.0), (1.35, 1.2, 0.8), (1.8, 0.6, 0.6), (2.7, 1.0, 0.4)],
                [(3.1, 0.3), (5.4, 0.2)], rng)
    modes = relative(jitter(modes, rng, 0.01), 1)
    return modes + [(0.47, 0.3, 1.5), (0.81, 0.35)]


def gear(rng):
    # a steel gear: in-plane rim modes, the disc's own modes, split pairs from its teeth
    rim = shell(10, [(1.0, 1.0)], 0.008, rng)
    disc = [(r * 1.9, w * 0.5) for r, w in circular_plate(10, 0.0, rng)]
    shaft = [(0.41, 0.2), (0.58, 0.18), (0.77, 0.2)]
    modes = relative(jitter(rim + disc, rng, 0.006), 0)
    return modes + shaft


def platform(rng):
    # a station platform: a long steel deck on cross beams
    deck = rect_plate(6, 9, 0.45, False)
    beams = beam(8, 0.7, weight=0.35)
    modes = relative(jitter(deck + beams, rng, 0.012), 1)
    return modes + [(0.62, 0.12, 1.2)]


def carriage(rng):
    # a carriage body: steel side panels, roof and floor, and the air inside
    modes = box([(1.0, 0.35, 1.0), (1.6, 0.5, 0.7), (2.4, 0.8, 0.5)],
                [(1.9, 0.25), (3.3, 0.2), (4.6, 0.15)], rng)
    modes = relative(jitter(modes, rng, 0.01), 1)
    return modes + [(0.71, 0.35, 1.2)]


def rail(rng):
    # a cut length of rail: bending upright and, softer, sideways; torsion; the web's modes
    upright = beam(12, 1.0, shear=0.006)
    sideways = beam(10, 0.58, shear=0.004, weight=0.5)
    torsion = harmonic(10, 4.3, 0.25)
    web = [(r * 95.0, w * 0.2) for r, w in rect_plate(3, 3, 1.4, False)]
    return relative(jitter(merge(upright, sideways, torsion, web), rng, 0.005), 1)


def water_tank(rng):
    # a steel tank, partly full: Donnell shell modes, the wetted ones heavier and damped
    # and its flat ends, free discs welded on
    modes = cylinder(0.6, 1.5, 0.003, 8, 30)
    base = min(f for f, _ in modes)
    out = []
    for f, w in modes:
        wet = 0.75 if f < 2.0 * base else 1.0
        # the many modes crowded near the lowest radiate poorly; the sparser ones above carry
        w *= min(1.0, math.sqrt(f / (3.0 * base)))
        out.append((f, w, wet))
        out.append((f * (1.0 + 0.006 * rng.uniform(0.5, 1.5)), w * 0.5, wet))
    ends = [(base * 1.6 * r, w * 0.5) for r, w in circular_plate(14, 0.0, rng)]
    return relative(jitter(out + ends, rng, 0.006), 1)


def glass_bowl(rng):
    modes = shell(10, [(1.0, 1.0), (1.45, 0.5), (2.1, 0.3)], 0.004, rng)
    return relative(jitter(modes, rng, 0.004), 0)


WINE_GLASS_GIVEN = ["1.00000,0.7168,0.17123", "1.07579,0.7073,0.15846", "1.09605,0.2454,1.00000"]


def wine_glass(rng):
    # the bowl's rim modes in split pairs, the stem bending, the foot a small disc
    bowl = shell(6, [(1.0, 1.0), (1.6, 0.6), (2.4, 0.35), (3.3, 0.2)], 0.02, rng)
    stem = [(r * 1.7, w * 0.15) for r, w in beam(6)]
    foot = [(r * 2.2, w * 0.25) for r, w in circular_plate(10, 0.01, rng)]
    return jitter(bowl + stem + foot, rng, 0.01)


def glass_rim(rng):
    # a thin-walled glass rung at its rim: the same families as a wine glass, truer pairs
    bowl = shell(7, [(1.0, 1.0), (1.7, 0.5), (2.6, 0.3), (3.5, 0.2)], 0.012, rng)
    stem = [(r * 2.1, w * 0.2) for r, w in beam(6)]
    foot = [(r * 2.6, w * 0.2) for r, w in circular_plate(10, 0.01, rng)]
    return relative(jitter(bowl + stem + foot, rng, 0.006), 0)


def jar(rng):
    # the air in the jar sounds the fundamental (a tube closed at the bottom: odd harmonics,
    # pulled flat by the open end), the thick glass wall rings above
    air = [(1.0, 1.0, 0.25), (2.93, 0.45, 0.25), (4.86, 0.25, 0.3), (6.78, 0.15, 0.3)]
    wall = [(f * 9.5, w * 0.6) for f, w in relative(cylinder(0.05, 0.14, 0.004, 3, 10), 0)]
    bottom = [(r * 14.0, w * 0.35) for r, w in circular_plate(8, 0.0, rng)]
    return [air[0]] + jitter(air[1:] + wall + bottom, rng, 0.008)


def window(rng):
    # a pane held in a frame: a simply supported plate
    return relative(jitter(rect_plate(8, 8, 1.33, False), rng, 0.008), 0)


def bottle(rng):
    # the neck and the air behind it: a Helmholtz resonator; then the body's air and the glass
    air = [(1.0, 1.0, 0.2), (4.42, 0.4, 0.25), (7.93, 0.25, 0.3), (11.3, 0.15, 0.3), (14.8, 0.1, 0.3)]
    wall = [(f * 10.4, w * 0.7) for f, w in relative(cylinder(0.04, 0.2, 0.003, 5, 14), 0)]
    bottom = [(r * 16.0, w * 0.3) for r, w in circular_plate(10, 0.01, rng)]
    return [air[0]] + jitter(air[1:] + wall + bottom, rng, 0.008)


def thin_glass(rng):
    # a thin sheet of glass hung free
    return relative(jitter(rect_plate(9, 9, 0.8, True), rng, 0.006), 0)


def floor_tom(rng):
    loading = {(0, 1): 1.0, (1, 1): 0.94, (2, 1): 0.93, (0, 2): 0.97, (3, 1): 0.95}
    return relative(jitter(membrane(loading), rng, 0.01), 0)


TOM_GIVEN = ["1.00000,0.6355,1.00000", "2.26232,0.8915,0.00524", "2.52968,0.8915,0.00500"]


def tom(rng):
    # the heads' higher modes, weak beside the fundamental
    loading = {(0, 1): 1.0, (1, 1): 0.97, (2, 1): 0.95}
    modes = [(r * 1.18, w * 0.005) for r, w in membrane(loading)]
    return jitter(modes, rng, 0.01)


def crate(rng):
    # nailed slats: free bars of several lengths, the box's panels and the air inside
    slats = merge(beam(8, 1.0), beam(8, 1.21, weight=0.8), beam(8, 1.55, weight=0.7), beam(6, 2.3, weight=0.5))
    panels = box([(0.9, 0.6, 0.6), (1.4, 0.9, 0.5)], [(2.2, 0.3), (3.6, 0.2)], rng)
    return relative(jitter(slats + panels, rng, 0.012), 1)


def block(rng):
    # a slotted wood block: a thick bar (shear pulls its upper modes flat), torsion, the cavity
    bending = beam(12, shear=0.09)
    twisting = harmonic(8, 2.05, 0.35)
    width = beam(6, 3.4, shear=0.09, weight=0.3)
    cavity = [(0.58, 0.4, 0.7)]
    return cavity + relative(jitter(bending + twisting + width, rng, 0.01), 0)


def table(rng):
    # a table top: a plank-grained plate, stiffer along the grain; the legs sway below
    top = rect_plate(8, 6, 0.62, False, ortho=0.35)
    modes = relative(jitter(top, rng, 0.012), 0)
    return modes + [(0.55, 0.1, 1.3), (0.8, 0.12)]


def drawer(rng):
    # a drawer: a thin bottom panel, four sides, the air in it and the runners
    modes = box([(1.0, 0.7, 1.0), (2.1, 0.3, 0.6), (2.6, 0.45, 0.5)], [(2.9, 0.3), (4.4, 0.2)], rng)
    modes = relative(jitter(modes, rng, 0.012), 0)
    return modes + [(0.66, 0.25)]


def taut_wire(rng):
    return relative(string(27, 0.00015, 1 / 7.3, 8, 0.0015, rng), 0)


def low_wire(rng):
    return relative(string(28, 0.0012, 1 / 5.6, 4, 0.002, rng), 0)


def thin_wire(rng):
    return relative(string(28, 0.00005, 1 / 9.2, 3, 0.001, rng), 0)


DARK_IRON_GIVEN = ["0.69129,6.0000,0.05140", "0.86855,6.0000,0.04427", "1.00000,0.8636,0.66742"]
GEAR_GIVEN = ["0.12109,0.2600,0.00467", "0.14369,0.2600,0.00497", "0.27099,0.2600,0.00321"]


def dark_iron_rest(rng):
    return [(r, w) for r, w in relative(dark_iron(rng), 0) if r > 1.0]


PARTS = [
    Recipe("DARK IRON", "METAL", "70.5382", 32, "cast iron", "heavy", dark_iron_rest, DARK_IRON_GIVEN),
    Recipe("LOW IRON", "METAL", "65.7808", 14, "iron", "heavy", low_iron, forced=(239.11642,), max_ratio=240.0),
    Recipe("OPEN IRON", "METAL", "61.2973", 32, "iron", "heavy", open_iron),
    Recipe("HIGH IRON", "METAL", "589.6995", 32, "bright iron", "metal", high_iron, forced=(0.0711,)),
    Recipe("STRUCK PIPE", "METAL", "60.3938", 32, "pipe", "metal", struck_pipe),
    Recipe("LID", "METAL", "62.3051", 32, "lid", "metal", lid),
    Recipe("GATE", "METAL", "79.8926", 32, "gate", "heavy", gate),
    Recipe("SHEET", "METAL", "80.3858", 32, "sheet", "metal", sheet),
    Recipe("ENGINE HOUSING", "MACHINES", "56.5530", 32, "housing", "machine", engine_housing),
    Recipe("GEAR", "MACHINES", "449.3052", 32, "gear", "machine", gear, GEAR_GIVEN),
    Recipe("PLATFORM", "TRANSIT", "57.2786", 32, "platform", "heavy", platform),
    Recipe("CARRIAGE", "TRANSIT", "57.5093", 32, "carriage", "machine", carriage),
    Recipe("RAIL", "TRANSIT", "58.4075", 32, "rail", "metal", rail),
    Recipe("WATER TANK", "WATER", "56.4275", 32, "tank", "heavy", water_tank),
    Recipe("GLASS BOWL", "GLASS", "172.1408", 32, "glass bowl", "thick glass", glass_bowl),
    Recipe("WINE GLASS", "GLASS", "1501.4187", 32, "wine glass", "glass", wine_glass, WINE_GLASS_GIVEN,
         amp_ceiling=0.62),
    Recipe("GLASS RIM", "GLASS", "1314.6024", 32, "glass rim", "glass", glass_rim),
    Recipe("JAR", "GLASS", "169.9976", 32, "jar", "thick glass", jar),
    Recipe("WINDOW", "GLASS", "108.6732", 32, "window", "glass", window),
    Recipe("BOTTLE", "GLASS", "162.4476", 32, "bottle", "thick glass", bottle),
    Recipe("THIN GLASS", "GLASS", "165.2503", 32, "thin glass", "glass", thin_glass),
    Recipe("FLOOR TOM", "SKIN", "84.1510", 12, "skin", "skin", floor_tom, keep_lowest=True),
    Recipe("TOM", "SKIN", "83.6415", 17, "skin", "skin", tom, TOM_GIVEN, keep_lowest=True, amp_ceiling=0.0062),
    Recipe("CRATE", "WOOD", "61.8520", 32, "crate", "box", crate),
    Recipe("BLOCK", "WOOD", "364.9129", 22, "block", "block", block),
    Recipe("TABLE", "WOOD", "77.1891", 32, "table", "wood", table),
    Recipe("DRAWER", "WOOD", "73.2486", 32, "drawer", "box", drawer),
    Recipe("TAUT WIRE", "WIRE", "330.5886", 32, "taut wire", "wire", taut_wire, keep_lowest=True),
    Recipe("LOW WIRE", "WIRE", "185.3684", 32, "low wire", "wire", low_wire, keep_lowest=True),
    Recipe("THIN WIRE", "WIRE", "207.8040", 27, "thin wire", "wire", thin_wire, keep_lowest=True),
]


def cpp_literal(text, width=100):
    """The row as adjacent string literals: the header, four modes a line, then the samples."""
    fields = text.split(";")
    modes = fields[3].split(" ")
    pieces = [";".join(fields[:3]) + ";"]
    for i in range(0, len(modes), 4):
        last = i + 4 >= len(modes)
        pieces.append(" ".join(modes[i:i + 4]) + (";" if last else " "))
    samples = fields[4]
    pieces += [samples[i:i + width] for i in range(0, len(samples), width)]
    assert "".join(pieces) == text
    return "\n".join('        "%s"' % p for p in pieces)


def report(recipe, text):
    fields = text.split(";")
    modes = [tuple(float(v) for v in m.split(",")) for m in fields[3].split(" ")]
    f0 = float(fields[1])
    print("%-15s f0 %9s  %2d modes  %.5f..%.5f (%6.0f Hz)  decay %.3f..%.3f  loudest at %.5f"
          % (recipe.name, fields[1], len(modes), modes[0][0], modes[-1][0], f0 * modes[-1][0],
             min(m[1] for m in modes), max(m[1] for m in modes), max(modes, key=lambda m: m[2])[0]))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = [a for a in sys.argv[1:] if a != "-v"]
    target = args[0] if args else os.path.join(here, "..", "..", "core", "factory", "FactoryPartData.cpp")

    rows = []
    lowest, highest = None, None
    for recipe in PARTS:
        text, ratios = make_row(recipe)
        rows.append((recipe, text))
        if "-v" in sys.argv:
            report(recipe, text)
        if lowest is None or min(ratios) < lowest[1]:
            lowest = (recipe.name, min(ratios))
        if highest is None or max(ratios) > highest[1]:
            highest = (recipe.name, max(ratios))
    assert lowest == ("HIGH IRON", 0.0711), lowest
    assert highest == ("LOW IRON", 239.11642), highest

    out = ["// Generated by tools/factory_parts/generate.py; edit the generator, not this file.",
           '#include "core/factory/FactoryPartData.h"',
           "",
           "namespace vesk::tolvane",
           "{",
           "",
           "const MeasuredPartRow measuredPartRows[] = {"]
    for recipe, text in rows:
        out.append('    { "%s", "%s",' % (recipe.name, recipe.family))
        out.append(cpp_literal(text) + " },")
    out += ["};",
            "",
            "const int numMeasuredPartRows = (int) (sizeof (measuredPartRows) / sizeof (measuredPartRows[0]));",
            "",
            "} // namespace vesk::tolvane",
            ""]
    with open(target, "w", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
