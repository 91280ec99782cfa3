#!/usr/bin/env python3
"""Synthesises every sound of the game into content/assets/audio/ as 16-bit mono WAV at 22050 Hz.

    python3 tools/make_clips.py [OUTPUT_DIR]

Python 3 standard library only, and no recorded material: every clip is made here from sines,
a few harmonics, envelopes and filtered noise. The noise comes from a seeded generator, so running
it again writes the same bytes. Loops are made to join without a click: notes that run past the end
wrap round to the start, filters run over the loop twice so their state matches at the seam, and
noise beds are cross-faded end into start.
"""

import math
import os
import random
import struct
import sys
import wave

SR = 22050
TAU = 2 * math.pi


# ---- building blocks -------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(round(seconds * SR))


def note_freq(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


def envelope(n, attack, decay, release, sustain=0.0):
    """Linear attack, exponential fall (time constant DECAY) towards SUSTAIN, linear release at the end."""
    a = max(1, int(attack * SR))
    r = max(1, int(release * SR))
    out = [0.0] * n
    for i in range(n):
        if i < a:
            v = i / a
        else:
            t = (i - a) / SR
            v = sustain + (1 - sustain) * math.exp(-t / decay) if decay > 0 else 1.0
        left = n - i
        if left < r:
            v *= left / r
        out[i] = v
    return out


def tone(freq, seconds, harmonics=((1, 1.0),), attack=0.005, decay=0.3, release=0.02, sustain=0.0,
         vibrato=0.0, vibrato_rate=5.0, glide=1.0):
    """Additive tone: HARMONICS are (multiple, amplitude). GLIDE is the frequency ratio reached at the end."""
    n = int(seconds * SR)
    env = envelope(n, attack, decay, release, sustain)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = freq * (glide ** (i / n)) * (1 + vibrato * math.sin(TAU * vibrato_rate * t))
        phase += TAU * f / SR
        s = 0.0
        for mult, amp in harmonics:
            s += amp * math.sin(phase * mult)
        out[i] = s * env[i]
    return out


def bell(freq, seconds, ratio=3.5, index=2.0, decay=0.4, attack=0.002):
    """FM bell: a bright, inharmonic strike whose brightness fades faster than its body."""
    n = int(seconds * SR)
    env = envelope(n, attack, decay, 0.02)
    out = [0.0] * n
    for i in range(n):
        t = i / SR
        mod = index * math.exp(-t / (decay * 0.5)) * math.sin(TAU * freq * ratio * t)
        out[i] = math.sin(TAU * freq * t + mod) * env[i]
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * SR))]


def biquad(samples, kind, freq, q=0.707):
    """RBJ cookbook filters: 'low', 'high', 'band' (0 dB peak)."""
    w = TAU * freq / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2 * q)
    if kind == "low":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "high":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    else:
        b0, b1, b2 = alpha, 0.0, -alpha
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def loop_filter(samples, kind, freq, q=0.707):
    """Filters a loop as if it had been playing round already, so the seam carries no jump."""
    n = len(samples)
    return biquad(samples + samples, kind, freq, q)[n:]


def mix_into(buf, part, at_seconds, gain=1.0, wrap=False):
    start = int(round(at_seconds * SR))
    n = len(buf)
    for i, s in enumerate(part):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += s * gain


def scale(samples, gain):
    return [s * gain for s in samples]


def crossfade_loop(samples, seconds_of_fade):
    """SAMPLES is the loop plus FADE seconds more; the extra is faded into the start (equal power)."""
    f = int(seconds_of_fade * SR)
    n = len(samples) - f
    out = samples[:n]
    for i in range(f):
        x = i / f
        out[i] = samples[i] * math.sin(x * math.pi / 2) + samples[n + i] * math.cos(x * math.pi / 2)
    return out


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade_edges(samples, seconds=0.004):
    """One-shots start and end at zero, so they never click."""
    n = min(len(samples) // 2, int(seconds * SR))
    for i in range(n):
        g = i / n
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        frames = bytearray()
        for s in samples:
            v = int(round(max(-1.0, min(1.0, s)) * 32767))
            frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))


# ---- the clips -------------------------------------------------------------------------------

def click():
    rng = random.Random(1)
    body = tone(2200, 0.045, ((1, 1.0), (2.3, 0.3)), attack=0.0005, decay=0.008, release=0.005)
    tick = biquad(noise(0.045, rng), "band", 4000, 1.5)
    tick = [s * math.exp(-i / (0.003 * SR)) for i, s in enumerate(tick)]
    out = [a * 0.6 + b * 1.2 for a, b in zip(body, tick)]
    return fade_edges(normalise(out, 0.8), 0.001)


def phone_ring():
    # A soft two-note trill, one second on and one off, twice round the loop.
    buf = silence(4.0)
    for burst in (0.0, 2.0):
        for k in range(16):
            f = note_freq("E6") if k % 2 == 0 else note_freq("C6")
            mix_into(buf, tone(f, 0.09, ((1, 1.0), (2, 0.25), (3, 0.08)), attack=0.004, decay=0.05,
                               release=0.02, sustain=0.3), burst + k / 16)
    return normalise(buf, 0.75)


def typing():
    rng = random.Random(2)
    buf = silence(4.0)
    t = 0.05
    while t < 3.95:
        space = rng.random() < 0.12
        n = 0.05
        key = biquad(noise(n, rng), "band", rng.uniform(2500, 4200), 2.0)
        key = [s * math.exp(-i / (0.004 * SR)) for i, s in enumerate(key)]
        thump = tone(rng.uniform(140, 190) if not space else 95, n, ((1, 1.0),), attack=0.0005,
                     decay=0.01 if not space else 0.018, release=0.005)
        mix_into(buf, [a * 1.4 + b * 0.5 for a, b in zip(key, thump)], t, rng.uniform(0.6, 1.0), wrap=True)
        t += rng.uniform(0.07, 0.17) + (0.35 if rng.random() < 0.07 else 0.0)
    return normalise(buf, 0.8)


def water():
    rng = random.Random(3)
    length, fade = 5.0, 0.5
    raw = noise(length + fade, rng)
    low = biquad(raw, "low", 900, 0.6)
    band = biquad(raw, "band", 1800, 0.8)
    # The stream's level wanders slowly, as running water does.
    bed = []
    for i in range(len(raw)):
        t = i / SR
        swell = 0.75 + 0.15 * math.sin(TAU * 0.7 * t) + 0.1 * math.sin(TAU * 1.9 * t + 1.0)
        bed.append((low[i] * 0.9 + band[i] * 0.5) * swell)
    bed = crossfade_loop(bed, fade)
    bed = loop_filter(bed, "low", 4500, 0.6)
    # Bubbles: short rising chirps scattered through the loop.
    for _ in range(34):
        f = rng.uniform(450, 1100)
        d = rng.uniform(0.03, 0.07)
        chirp = tone(f, d, ((1, 1.0),), attack=0.002, decay=d / 2.5, release=0.005, glide=rng.uniform(1.6, 2.4))
        mix_into(bed, chirp, rng.uniform(0, length), rng.uniform(0.2, 0.45), wrap=True)
    return normalise(bed, 0.7)


def spray():
    rng = random.Random(4)
    length, fade = 4.0, 0.4
    raw = noise(length + fade, rng)
    hiss = biquad(biquad(raw, "high", 1200, 0.7), "band", 3200, 0.6)
    # The pump's pulse under the jet.
    out = []
    for i, s in enumerate(hiss):
        t = i / SR
        pulse = 0.85 + 0.15 * math.sin(TAU * 25 * t)
        out.append(s * pulse + 0.05 * math.sin(TAU * 50 * t))
    return normalise(crossfade_loop(out, fade), 0.7)


def steam():
    rng = random.Random(5)
    length, fade = 4.0, 0.5
    raw = noise(length + fade, rng)
    air = biquad(biquad(raw, "high", 3500, 0.6), "low", 7500, 0.7)
    whoosh = biquad(raw, "band", 700, 0.7)
    out = []
    for i in range(len(raw)):
        t = i / SR
        swell = 0.65 + 0.35 * math.sin(TAU * 0.25 * t - math.pi / 2) ** 2
        out.append((air[i] * 0.9 + whoosh[i] * 0.35) * swell)
    return normalise(crossfade_loop(out, fade), 0.65)


def brush():
    rng = random.Random(6)
    length = 4.0
    raw = noise(length, rng)
    scrub = loop_filter(loop_filter(raw, "band", 1500, 0.9), "high", 500, 0.7)
    # Twelve strokes back and forth in the loop, each a swell of bristles on the paint.
    out = []
    for i, s in enumerate(scrub):
        t = i / SR
        phase = (t * 3) % 1.0
        stroke = math.sin(math.pi * phase) ** 2
        grit = 0.8 + 0.2 * math.sin(TAU * 37 * t)
        out.append(s * stroke * grit)
    return normalise(out, 0.7)


def coin():
    buf = silence(0.6)
    square = ((1, 1.0), (3, 0.3), (5, 0.12))
    mix_into(buf, tone(note_freq("B5"), 0.08, square, attack=0.002, decay=1.0, release=0.01, sustain=1.0), 0.0)
    mix_into(buf, tone(note_freq("E6"), 0.52, square, attack=0.002, decay=0.18, release=0.05), 0.075)
    return fade_edges(normalise(buf, 0.8))


def brass(freq, seconds):
    return tone(freq, seconds, ((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2), (5, 0.1)), attack=0.02,
                decay=0.6, release=0.08, sustain=0.55, vibrato=0.004, vibrato_rate=5.5)


def level_complete():
    buf = silence(2.6)
    steps = [("C5", 0.0), ("E5", 0.14), ("G5", 0.28), ("C6", 0.42)]
    for name, at in steps:
        mix_into(buf, brass(note_freq(name), 0.16), at, 0.5)
    # The held chord, with a bell on top.
    for name in ("C5", "E5", "G5", "C6"):
        mix_into(buf, brass(note_freq(name), 1.9), 0.6, 0.3)
    mix_into(buf, tone(note_freq("C3"), 1.9, ((1, 1.0), (2, 0.4)), attack=0.01, decay=0.8, release=0.2), 0.6, 0.5)
    mix_into(buf, bell(note_freq("G6"), 1.5, ratio=3.5, index=1.5, decay=0.35), 0.6, 0.35)
    mix_into(buf, bell(note_freq("C7"), 1.2, ratio=3.5, index=1.2, decay=0.3), 0.75, 0.25)
    return fade_edges(normalise(buf, 0.85))


def level_fail():
    buf = silence(2.2)
    steps = [("G4", 0.0, 0.35), ("F#4", 0.38, 0.35), ("F4", 0.76, 0.35), ("E4", 1.14, 1.0)]
    for name, at, d in steps:
        wah = tone(note_freq(name), d, ((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.15)), attack=0.03, decay=0.5,
                   release=0.1, sustain=0.6, vibrato=0.012 if d > 0.5 else 0.004, vibrato_rate=6)
        mix_into(buf, wah, at, 0.6)
    mix_into(buf, tone(note_freq("C3"), 1.0, ((1, 1.0), (2, 0.3)), attack=0.02, decay=0.5, release=0.2), 1.14, 0.4)
    return fade_edges(normalise(buf, 0.8))


def timer():
    rng = random.Random(7)
    buf = silence(4.0)
    for k in range(8):
        f = 1900 if k % 2 == 0 else 1450
        block = tone(f, 0.06, ((1, 1.0), (2.7, 0.25)), attack=0.0005, decay=0.012, release=0.005)
        snap = biquad(noise(0.06, rng), "high", 3000)
        snap = [s * math.exp(-i / (0.002 * SR)) for i, s in enumerate(snap)]
        mix_into(buf, [a + 0.5 * b for a, b in zip(block, snap)], k * 0.5)
    # A soft warning beep on each second tick-tock.
    for k in range(2):
        mix_into(buf, tone(note_freq("A5"), 0.12, ((1, 1.0), (2, 0.2)), attack=0.005, decay=0.06, release=0.03),
                 0.25 + 2.0 * k, 0.35)
    return normalise(buf, 0.7)


def pad(chord, seconds):
    out = [0.0] * int(seconds * SR)
    for name in chord:
        f = note_freq(name)
        for detune in (0.997, 1.003):
            part = tone(f * detune, seconds, ((1, 1.0), (2, 0.35), (3, 0.15), (4, 0.06)), attack=0.25,
                        decay=1.0, release=0.35, sustain=0.8)
            for i, s in enumerate(part):
                out[i] += s
    return out


def shaker(rng, seconds=0.06):
    hiss = biquad(noise(seconds, rng), "high", 6000)
    return [s * math.exp(-i / (0.012 * SR)) for i, s in enumerate(hiss)]


def menu_music():
    # 90 BPM, C - Am - F - G, two beats each: a calm pad, a walking bass and a bell melody.
    rng = random.Random(8)
    beat = 60 / 90
    buf = silence(8 * beat)
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
    roots = ["C3", "A2", "F2", "G2"]
    for k, chord in enumerate(chords):
        mix_into(buf, pad(chord, 2 * beat + 0.3), 2 * k * beat, 0.10, wrap=True)
        for b in range(2):
            bass = tone(note_freq(roots[k]) * (1.5 if b == 1 else 1.0), beat * 0.9,
                        ((1, 1.0), (2, 0.3), (3, 0.1)), attack=0.01, decay=0.35, release=0.05, sustain=0.3)
            mix_into(buf, bass, (2 * k + b) * beat, 0.35, wrap=True)
    melody = [("E5", 0), ("G5", 0.5), ("C6", 1), ("B5", 1.5), ("A5", 2), ("C6", 2.5), ("E5", 3), ("A5", 3.5),
              ("F5", 4), ("A5", 4.5), ("C6", 5), ("A5", 5.5), ("G5", 6), ("D5", 6.5), ("B4", 7), ("D5", 7.5)]
    for name, at in melody:
        mix_into(buf, bell(note_freq(name), 0.9, ratio=2.0, index=1.0, decay=0.25), at * beat, 0.22, wrap=True)
    for k in range(16):
        mix_into(buf, shaker(rng), k * beat / 2, 0.05 if k % 2 else 0.03, wrap=True)
    return normalise(buf, 0.7)


def kick():
    body = tone(110, 0.25, ((1, 1.0),), attack=0.001, decay=0.08, release=0.02, glide=0.4)
    return body


def snare(rng):
    rattle = biquad(noise(0.18, rng), "band", 2500, 0.7)
    rattle = [s * math.exp(-i / (0.05 * SR)) for i, s in enumerate(rattle)]
    body = tone(190, 0.18, ((1, 1.0),), attack=0.001, decay=0.04, release=0.02)
    return [a * 1.2 + b * 0.6 for a, b in zip(rattle, body)]


def pluck(freq, seconds):
    return tone(freq, seconds, ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)), attack=0.003, decay=0.12,
                release=0.03, sustain=0.15)


def gameplay_music():
    # 150 BPM, G - D - Em - C, a bar each: kick, snare, hats, an eighth-note bass and a lead.
    rng = random.Random(9)
    beat = 60 / 150
    buf = silence(16 * beat)
    chords = [("G4", "B4", "D5"), ("D4", "F#4", "A4"), ("E4", "G4", "B4"), ("C4", "E4", "G4")]
    roots = ["G2", "D2", "E2", "C2"]
    k_drum, s_drum = kick(), snare(rng)
    for b in range(16):
        mix_into(buf, k_drum, b * beat, 0.55, wrap=True)
        if b % 2 == 1:
            mix_into(buf, s_drum, b * beat, 0.3, wrap=True)
        for half in (0, 0.5):
            mix_into(buf, shaker(rng, 0.04), (b + half) * beat, 0.06 if half else 0.04, wrap=True)
    for bar, (chord, root) in enumerate(zip(chords, roots)):
        for e in range(8):
            f = note_freq(root) * (2 if e % 2 == 1 else 1)
            mix_into(buf, pluck(f, beat * 0.45), (4 * bar + e / 2) * beat, 0.3, wrap=True)
        for stab in (0.5, 1.5, 2.5, 3.5):
            for name in chord:
                mix_into(buf, pluck(note_freq(name), beat * 0.4), (4 * bar + stab) * beat, 0.08, wrap=True)
    lead = [("B5", 0, 1), ("D6", 1, 0.5), ("B5", 1.5, 0.5), ("A5", 2, 1), ("G5", 3, 1),
            ("A5", 4, 1.5), ("F#5", 5.5, 0.5), ("D5", 6, 2),
            ("E5", 8, 0.5), ("G5", 8.5, 0.5), ("B5", 9, 1), ("A5", 10, 1), ("G5", 11, 1),
            ("E5", 12, 1), ("G5", 13, 1), ("A5", 14, 0.5), ("B5", 14.5, 1.5)]
    for name, at, d in lead:
        voice = tone(note_freq(name), d * beat, ((1, 1.0), (2, 0.2), (3, 0.3), (5, 0.1)), attack=0.01,
                     decay=0.3, release=0.04, sustain=0.6, vibrato=0.005, vibrato_rate=6)
        mix_into(buf, voice, at * beat, 0.2, wrap=True)
    return normalise(buf, 0.72)


def engine():
    # A four-cylinder idle: one crankshaft turn (1/25 s, two firings of slightly different
    # strength) is made once and repeated, so the loop is a whole number of turns and joins exactly.
    rng = random.Random(10)
    length, fade = 4.0, 0.4
    turn = SR // 25
    cycle = [0.0] * turn
    for firing, strength in ((0, 1.0), (turn // 2, 0.8)):
        for i in range(turn // 2):
            t = i / SR
            knock = math.exp(-t / 0.006)
            body = math.exp(-t / 0.012)
            cycle[firing + i] += strength * (0.9 * body * math.sin(TAU * 110 * t) +
                                             0.5 * knock * math.sin(TAU * 330 * t) +
                                             0.25 * knock * math.sin(TAU * 720 * t))
    n = int(length * SR)
    out = []
    for i in range(n):
        t = i / SR
        # Four and eight wobbles in the four seconds: the idle is never quite even.
        wobble = 1 + 0.08 * math.sin(TAU * 1.0 * t) + 0.04 * math.sin(TAU * 2.0 * t + 0.5)
        out.append(cycle[i % turn] * wobble)
    out = loop_filter(out, "low", 1400, 0.7)
    rumble = crossfade_loop(biquad(noise(length + fade, rng), "low", 250, 0.8), fade)
    out = [a + 0.25 * b for a, b in zip(out, rumble)]
    return normalise(out, 0.7)


def horn():
    square = ((1, 1.0), (2, 0.25), (3, 0.45), (4, 0.1), (5, 0.25), (7, 0.12))
    a = tone(400, 0.8, square, attack=0.012, decay=1.0, release=0.07, sustain=1.0)
    b = tone(500, 0.8, square, attack=0.012, decay=1.0, release=0.07, sustain=1.0)
    out = biquad([x + y for x, y in zip(a, b)], "low", 2500, 0.9)
    return fade_edges(normalise(out, 0.8))


def count_beep(name, seconds=0.25):
    out = tone(note_freq(name), seconds, ((1, 1.0), (2, 0.15), (3, 0.05)), attack=0.004, decay=0.6,
               release=0.05, sustain=0.8)
    # Pure tones sound loud for their peak: kept lower than the noisier clips.
    return fade_edges(normalise(out, 0.42))


def count_go():
    buf = silence(0.7)
    for name in ("B5", "D#6", "F#6"):
        mix_into(buf, tone(note_freq(name), 0.7, ((1, 1.0), (2, 0.2), (3, 0.08)), attack=0.004, decay=0.5,
                           release=0.15, sustain=0.6), 0.0, 0.5)
    return fade_edges(normalise(buf, 0.6))


def reward():
    rng = random.Random(11)
    buf = silence(1.3)
    for k, name in enumerate(("C6", "E6", "G6", "C7", "E7")):
        mix_into(buf, bell(note_freq(name), 0.9, ratio=3.5, index=1.3, decay=0.3), k * 0.07, 0.4)
    # Sparkle: tiny high bells scattered over the tail.
    for _ in range(10):
        f = rng.uniform(2800, 4200)
        mix_into(buf, bell(f, 0.25, ratio=2.0, index=0.8, decay=0.06), rng.uniform(0.35, 1.0), 0.15)
    return fade_edges(normalise(buf, 0.8))


def unlock():
    rng = random.Random(12)
    buf = silence(0.95)
    clack = biquad(noise(0.05, rng), "band", 1800, 1.2)
    clack = [s * math.exp(-i / (0.006 * SR)) for i, s in enumerate(clack)]
    mix_into(buf, clack, 0.0, 0.9)
    mix_into(buf, tone(300, 0.05, ((1, 1.0),), attack=0.0005, decay=0.01, release=0.005), 0.0, 0.5)
    mix_into(buf, bell(note_freq("G5"), 0.5, ratio=2.0, index=1.2, decay=0.15), 0.12, 0.5)
    mix_into(buf, bell(note_freq("D6"), 0.75, ratio=2.0, index=1.2, decay=0.25), 0.24, 0.55)
    return fade_edges(normalise(buf, 0.8))


CLIPS = {
    "click": click,
    "phoneRing": phone_ring,
    "typing": typing,
    "water": water,
    "spray": spray,
    "steam": steam,
    "brush": brush,
    "coin": coin,
    "levelComplete": level_complete,
    "levelFail": level_fail,
    "timer": timer,
    "menuMusic": menu_music,
    "gameplayMusic": gameplay_music,
    "engine": engine,
    "horn": horn,
    "countOne": lambda: count_beep("G#5"),
    "countTwo": lambda: count_beep("F#5"),
    "countThree": lambda: count_beep("E5"),
    "countGo": count_go,
    "reward": reward,
    "unlock": unlock,
}


# Clips the game plays with loop set; they are made to join end to start.
LOOPS = {"phoneRing", "typing", "water", "spray", "steam", "brush", "timer", "menuMusic", "gameplayMusic", "engine"}


def finish(name, samples):
    """Takes off any offset from zero (decaying sines leave some), then sets the peak again."""
    peak = max(abs(s) for s in samples)
    if name in LOOPS:
        samples = loop_filter(samples, "high", 20)
    else:
        samples = fade_edges(biquad(samples, "high", 20), 0.001)
    return normalise(samples, peak)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in CLIPS.items():
        samples = finish(name, make())
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        print(f"{name}.wav  {len(samples) / SR:.3f} s  {os.path.getsize(path) // 1024} KB")


if __name__ == "__main__":
    main()
