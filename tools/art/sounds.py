"""Sound effects, synthesised: 22050 Hz, 16-bit mono WAV, a few hundred ms each.

The sound bank makes the quieter spider2..spider5 from spider.wav itself, so
there are no files for them.  Peaks stay near half scale: the bank plays
every effect at half volume on top of that.
"""
import os
import wave

import numpy as np

from artlib import DATA

RATE = 22050
SOUNDS = os.path.join(DATA, "sounds")


def t_axis(dur):
    return np.arange(int(RATE * dur)) / RATE


def env(n, attack=0.005, release=None, curve=4.0):
    """Fast attack, exponential fall."""
    t = np.arange(n) / RATE
    dur = n / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    r = np.exp(-curve * t / dur) if release is None else np.clip((dur - t) / release, 0, 1)
    return a * r


def tone(freq, dur, wave_="sine", vol=1.0, curve=4.0, attack=0.005, f1=None):
    t = t_axis(dur)
    f = freq if f1 is None else np.linspace(freq, f1, len(t))
    phase = 2 * np.pi * np.cumsum(np.broadcast_to(f, t.shape)) / RATE
    if wave_ == "sine":
        s = np.sin(phase)
    elif wave_ == "square":
        s = np.sign(np.sin(phase)) * 0.6
    elif wave_ == "saw":
        s = 2 * ((phase / (2 * np.pi)) % 1) - 1
    elif wave_ == "tri":
        s = 2 * np.abs(2 * ((phase / (2 * np.pi)) % 1) - 1) - 1
    return s * env(len(t), attack, curve=curve) * vol


def noise(dur, seed, lowpass=0.5, vol=1.0, curve=5.0, attack=0.002):
    rng = np.random.default_rng(seed)
    s = rng.uniform(-1, 1, int(RATE * dur))
    # one-pole low pass: lowpass near 0 is dull, near 1 bright
    out = np.empty_like(s)
    acc = 0.0
    a = lowpass
    for i, v in enumerate(s):
        acc += a * (v - acc)
        out[i] = acc
    out /= max(1e-6, np.max(np.abs(out)))
    return out * env(len(s), attack, curve=curve) * vol


def seq(*parts, gap=0.0):
    """Sounds one after another."""
    g = np.zeros(int(RATE * gap))
    out = []
    for p in parts:
        out += [p, g]
    return np.concatenate(out[:-1]) if out else np.zeros(0)


def mixdown(*parts):
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p
    return out


def at(part, delay):
    return np.concatenate([np.zeros(int(RATE * delay)), part])


def chime(notes, step=0.09, dur=0.35, wave_="sine", vol=0.6):
    return mixdown(*[at(tone(f, dur, wave_, vol) + tone(f * 2, dur, "sine", vol * 0.25), i * step)
                     for i, f in enumerate(notes)])


NOTE = {n: 440 * 2 ** ((i - 9) / 12) for i, n in enumerate(
    ["C5", "C#5", "D5", "D#5", "E5", "F5", "F#5", "G5", "G#5", "A5", "A#5", "B5"])}


def n(name, octave_shift=0):
    return NOTE[name] * 2 ** octave_shift


def make():
    S = {}
    S["bump"] = mixdown(tone(110, 0.12, "sine", 0.9, 8, f1=70), noise(0.05, 1, 0.2, 0.3))
    S["push"] = mixdown(noise(0.22, 2, 0.08, 0.8, 2.0, 0.02), tone(80, 0.22, "tri", 0.3, 3))
    S["chest"] = chime([n("E5", 1), n("B5", 1)], 0.07, 0.3, vol=0.45)
    S["allchests"] = chime([n("C5", 1), n("E5", 1), n("G5", 1), n("C5", 2)], 0.08, 0.45, vol=0.4)
    S["leveldone"] = chime([n("G5"), n("C5", 1), n("E5", 1), n("G5", 1), n("C5", 2)], 0.1, 0.6, "tri", 0.4)
    S["death"] = seq(tone(440, 0.18, "square", 0.35, 1.5, f1=330), tone(330, 0.18, "square", 0.35, 1.5, f1=247),
                     tone(247, 0.35, "square", 0.35, 2.5, f1=160))
    S["lever"] = seq(noise(0.03, 3, 0.9, 0.5, 8), tone(900, 0.06, "square", 0.25, 6), gap=0.04)
    S["pickaxeblock"] = mixdown(noise(0.3, 4, 0.4, 0.7, 6), tone(180, 0.15, "tri", 0.4, 6),
                                at(noise(0.15, 5, 0.15, 0.4, 4), 0.08))
    S["pickaxeobsidian"] = mixdown(tone(1800, 0.3, "sine", 0.35, 6), tone(2710, 0.25, "sine", 0.2, 8),
                                   noise(0.04, 6, 0.9, 0.4, 10))
    S["electricity"] = mixdown(tone(60, 0.35, "saw", 0.35, 1.5), tone(120, 0.35, "square", 0.15, 1.5),
                               noise(0.35, 7, 0.95, 0.2, 2))
    S["gravityshift"] = mixdown(tone(300, 0.4, "sine", 0.5, 2, f1=900), tone(302, 0.4, "tri", 0.2, 2, f1=450))
    S["hole"] = mixdown(tone(500, 0.35, "sine", 0.5, 3, f1=90), noise(0.1, 8, 0.1, 0.2))
    S["ice"] = mixdown(noise(0.3, 9, 0.97, 0.25, 3), tone(2400, 0.3, "sine", 0.12, 4, f1=1800))
    S["floorweight"] = mixdown(tone(95, 0.15, "sine", 0.6, 6), noise(0.08, 10, 0.1, 0.3, 6))
    S["ballmoved"] = mixdown(tone(140, 0.16, "tri", 0.5, 5), noise(0.16, 11, 0.05, 0.4, 4))
    S["arrowmoved"] = seq(noise(0.06, 12, 0.3, 0.5, 6), tone(600, 0.05, "tri", 0.2, 6))
    S["ball"] = mixdown(tone(90, 0.2, "sine", 0.8, 7), noise(0.05, 13, 0.15, 0.4, 8))
    S["balloonmoved"] = tone(520, 0.22, "sine", 0.35, 2, f1=700)
    S["spikemove"] = mixdown(noise(0.25, 14, 0.6, 0.45, 3), tone(200, 0.25, "saw", 0.2, 3, f1=400))
    S["spider"] = seq(noise(0.03, 15, 0.8, 0.7, 8), noise(0.03, 16, 0.8, 0.5, 8), noise(0.03, 17, 0.8, 0.6, 8),
                      gap=0.04)
    S["blocksees"] = mixdown(tone(70, 0.45, "saw", 0.4, 1.5, f1=55), tone(105, 0.45, "square", 0.15, 1.5))
    S["handsees"] = mixdown(noise(0.35, 18, 0.2, 0.5, 2.5, 0.05), tone(160, 0.35, "tri", 0.2, 2, f1=120))
    S["hawksees"] = mixdown(tone(2200, 0.4, "sine", 0.35, 2.5, f1=1500), tone(2230, 0.4, "saw", 0.08, 2.5, f1=1550))
    S["seamonstersees"] = mixdown(tone(110, 0.5, "saw", 0.3, 1.5, f1=80), noise(0.5, 19, 0.1, 0.3, 2, 0.05))
    S["turret"] = mixdown(noise(0.25, 20, 0.5, 0.7, 6), tone(300, 0.2, "square", 0.3, 5, f1=80))
    S["fireballwall"] = mixdown(noise(0.35, 21, 0.3, 0.7, 4), tone(120, 0.3, "tri", 0.3, 4, f1=60))
    S["arrowshoot"] = mixdown(noise(0.18, 22, 0.9, 0.35, 5), tone(1200, 0.18, "sine", 0.25, 4, f1=500))
    S["arrowend"] = mixdown(noise(0.05, 23, 0.6, 0.5, 10), tone(400, 0.12, "tri", 0.3, 8))
    S["balloonpop"] = mixdown(noise(0.12, 24, 0.95, 0.8, 12), tone(200, 0.05, "sine", 0.3, 10))
    S["plate"] = seq(tone(250, 0.06, "square", 0.25, 6), tone(375, 0.12, "tri", 0.3, 4), gap=0.02)
    S["pushbutton0"] = chime([n("C5"), n("G5"), n("C5", 1)], 0.07, 0.35, "tri", 0.4)
    for k in range(1, 5):
        # the more balls still missing, the lower the blip
        S["pushbutton%d" % k] = tone(880 / (1 + 0.25 * k), 0.14, "tri", 0.45, 5)
    S["door"] = mixdown(noise(0.35, 25, 0.15, 0.5, 1.5, 0.03), tone(140, 0.35, "saw", 0.12, 2, f1=180))
    S["spiderelectrocution"] = mixdown(tone(900, 0.35, "square", 0.2, 2, f1=300), noise(0.35, 26, 0.95, 0.3, 2))
    S["whirlpool"] = mixdown(noise(0.5, 27, 0.08, 0.6, 2, 0.05),
                             tone(400, 0.5, "sine", 0.2, 2, f1=120) * (0.6 + 0.4 * np.sin(np.arange(int(RATE * 0.5)) / RATE * 2 * np.pi * 12)))
    S["conveyortoggle"] = seq(tone(600, 0.05, "square", 0.2, 5), tone(450, 0.05, "square", 0.2, 5),
                              noise(0.08, 28, 0.4, 0.3, 5), gap=0.02)
    S["fastforward"] = tone(300, 0.3, "saw", 0.25, 2, f1=1200) + np.pad(noise(0.3, 29, 0.9, 0.15, 3), (0, 0))
    S["floorbreaking"] = mixdown(noise(0.4, 30, 0.35, 0.7, 3), at(noise(0.2, 31, 0.6, 0.4, 5), 0.1),
                                 tone(90, 0.3, "tri", 0.3, 4))
    return S


def write(name, samples):
    peak = np.max(np.abs(samples))
    if peak > 0:
        samples = samples / peak * 0.5
    # short fade at both ends so nothing clicks
    f = min(64, len(samples) // 4)
    samples[:f] *= np.linspace(0, 1, f)
    samples[-f:] *= np.linspace(1, 0, f)
    data = (samples * 32767).astype("<i2").tobytes()
    path = os.path.join(SOUNDS, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def generate():
    os.makedirs(SOUNDS, exist_ok=True)
    S = make()
    for name in sorted(S):
        write(name, S[name])
    return sorted(S)
