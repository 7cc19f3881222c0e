"""Screens, buttons, HUD messages and the other interface pictures.

Buttons come in every look the interface can ask for: plain, "_hover",
"_inactive" and, for on/off buttons, "_off" and "_off_hover".  All looks of
a button have the same size, so its click area does not change with its
look.  For the language and level-set buttons the inactive look is the one
in use (the interface disables the button of the current choice), so it is
drawn as the selected tab rather than greyed out.

Localised pictures are written to en/ and fr/ with the texts below.
Text is set in DejaVu Sans (fonts-dejavu-core); see FONT-LICENCE.txt.
"""
import math

from PIL import Image, ImageDraw

import pieces as P
from artlib import font, rgb, save, shade, sheet

LANGS = ("en", "fr")

TEXT = {
    "play": ("Play", "Jouer"),
    "levelselect": ("Level select", "Choix du niveau"),
    "controls": ("Controls", "Commandes"),
    "quit": ("Quit", "Quitter"),
    "back": ("Back", "Retour"),
    "user": ("User levels", "Niveaux d'utilisateur"),
    "default": ("Game levels", "Niveaux du jeu"),
    "yes": ("Yes", "Oui"),
    "no": ("No", "Non"),
    "submit": ("OK", "Valider"),
    "continue": ("Continue", "Continuer"),
    "restart": ("Try again", "Recommencer"),
    "mainmenu": ("Main menu", "Menu principal"),
    "gameover": ("Game over", "Perdu !"),
    "title_levelselect": ("Level select", "Choix du niveau"),
    "welcome": (["Welcome!", "",
                 "Collect every chest, then take the stairs.",
                 "Push blocks and crates out of your way,",
                 "mind the water, the fire and the monsters.",
                 "", "Arrow keys or a click move the owl."],
                ["Bienvenue !", "",
                 "Ramassez tous les coffres, puis prenez l'escalier.",
                 "Poussez les blocs et les caisses qui vous gênent,",
                 "méfiez-vous de l'eau, du feu et des monstres.",
                 "", "Les flèches ou un clic déplacent la chouette."]),
    "congrats": (["Congratulations!", "Every level done.", "Now try the user levels."],
                 ["Félicitations !", "Tous les niveaux sont finis.",
                  "Essayez maintenant les niveaux d'utilisateur."]),
    "prefs_title": ("Preferences", "Préférences"),
    "prefs_updates": (["Check for updates", "at start?"],
                      ["Rechercher les mises à jour", "au démarrage ?"]),
    "prefs_usage": (["Send play data", "(level, moves, time, result)?"],
                    ["Envoyer les données de jeu", "(niveau, coups, durée, résultat) ?"]),
    "credits": (["mirvok, a turn-based puzzle game", "pictures and sounds made by its own tools",
                 "text set in DejaVu Sans"],
                ["mirvok, un jeu de réflexion au tour par tour", "images et sons créés par ses propres outils",
                 "texte en DejaVu Sans"]),
    "newversion": ("A new version is available!", "Une nouvelle version est disponible !"),
    "controls_keys": ([("Arrows", "move"), ("Space", "wait a turn"), ("Click", "walk there"),
                       ("R", "restart the level"), ("Q", "save the game"), ("E", "load the saved game"),
                       ("Esc", "save and go to the menu"), ("L / V", "open / save a game file"),
                       ("T", "change the look"), ("Tab", "map of the level"), ("Wheel", "zoom"),
                       ("F", "full screen"), ("S", "sound on / off")],
                      [("Flèches", "se déplacer"), ("Espace", "attendre un tour"), ("Clic", "aller à la case"),
                       ("R", "recommencer le niveau"), ("Q", "sauvegarder la partie"),
                       ("E", "charger la sauvegarde"), ("Échap", "sauvegarder et menu"),
                       ("L / V", "ouvrir / enregistrer un fichier"), ("T", "changer l'apparence"),
                       ("Tab", "plan du niveau"), ("Molette", "zoom"), ("F", "plein écran"),
                       ("S", "son oui / non")]),
}

MESSAGES = {
    "gamesaved": ("Game saved.", "Partie sauvegardée."),
    "cantsave": ("Cannot save here.", "Sauvegarde impossible."),
    "gameloaded": ("Game loaded.", "Partie chargée."),
    "cantload": ("Cannot load that file.", "Impossible de charger ce fichier."),
    "nosavefile": ("No saved game for this level.", "Aucune sauvegarde pour ce niveau."),
    "pickaxe": ("Pickaxe! Walk into a block to break it.", "Une pioche ! Foncez dans un bloc pour le casser."),
    "pressspace": ("Press Space to ride the cart.", "Appuyez sur Espace pour rouler."),
}

INK = (34, 28, 40, 255)
CREAM = (255, 248, 230, 255)
ACCENT = (255, 214, 64, 255)
BLUE = (58, 110, 190, 255)
GREEN = (58, 160, 90, 255)
RED = (196, 72, 60, 255)
GREY = (150, 150, 156, 255)


def loc(key, lang):
    v = TEXT[key]
    return v[LANGS.index(lang)]


def fit_font(text, max_w, size, bold=True):
    while size > 8:
        f = font(size, bold)
        if f.getlength(text) <= max_w:
            return f
        size -= 1
    return font(8, bold)


def outlined_text(d, xy, text, f, fill, outline=INK, width=2, anchor="mm"):
    d.text(xy, text, font=f, fill=fill, anchor=anchor, stroke_width=width, stroke_fill=outline)


def panel(w, h, fill, border=INK, radius=16, bw=3, shine=True):
    """A rounded panel with a lighter top half and a dark outline, drawn at
    twice the size and reduced for smooth corners."""
    k = 2
    img = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w * k - 1, h * k - 1], radius * k, fill=border)
    d.rounded_rectangle([bw * k, bw * k, w * k - 1 - bw * k, h * k - 1 - bw * k], (radius - bw) * k, fill=fill)
    if shine:
        d.rounded_rectangle([bw * k + 4 * k, bw * k + 3 * k, w * k - 1 - bw * k - 4 * k, h * k // 2],
                            (radius - bw) * k, fill=shade(fill, 1.18))
    return img.resize((w, h), Image.LANCZOS)


def button_image(w, h, label, look, colour=BLUE, size=None, icon=None):
    """One look of a text button."""
    fill = colour
    border = INK
    txt = CREAM
    if look == "hover":
        fill = shade(colour, 1.25)
        border = (255, 200, 40, 255)
    elif look == "inactive":
        fill = (170, 170, 176, 255)
        txt = (235, 235, 235, 255)
        border = (110, 110, 116, 255)
    img = panel(w, h, fill, border, radius=min(18, h // 3), bw=4 if look == "hover" else 3)
    d = ImageDraw.Draw(img)
    if label:
        f = fit_font(label, w - 28, size or int(h * 0.45))
        outlined_text(d, (w // 2, h // 2 + 1), label, f, txt, shade(fill, 0.45), 2)
    if icon:
        icon(d, w, h, look)
    return img


def save_button(stem, looks, folder):
    for look, img in looks.items():
        suffix = "" if look == "plain" else "_" + look
        save(img, folder + stem + suffix + ".png", note="button")


def text_button(stem, key, w, h, colour=BLUE, localised=True, size=None):
    for lang in LANGS if localised else (None,):
        label = loc(key, lang)
        looks = {look: button_image(w, h, label, look, colour, size) for look in ("plain", "hover", "inactive")}
        save_button(stem, looks, "images32/screens/" + (lang + "/" if lang else ""))


def tab_button(stem, label, w, h, folder):
    """On/off tab of which the inactive look is the current choice."""
    def tab(look):
        if look in ("inactive", "plain", "hover"):
            fill = (255, 214, 64, 255) if look == "inactive" else (255, 230, 140, 255)
            txt = INK
        else:
            fill = (70, 90, 120, 230) if look == "off" else (100, 130, 175, 240)
            txt = CREAM
        img = panel(w, h, fill, INK, radius=h // 2, bw=2, shine=False)
        d = ImageDraw.Draw(img)
        f = fit_font(label, w - 12, h - 5)
        d.text((w // 2, h // 2), label, font=f, fill=txt, anchor="mm")
        if look in ("hover", "off_hover"):
            d.rounded_rectangle([1, 1, w - 2, h - 2], h // 2, outline=(255, 200, 40, 255), width=2)
        return img
    looks = {look: tab(look) for look in ("plain", "hover", "inactive", "off", "off_hover")}
    save_button(stem, looks, folder)


# ---------------------------------------------------------------- icons

def icon_button(stem, draw_icon, size=48, off=False, folder="images32/screens/"):
    looks = ("plain", "hover", "inactive") + (("off", "off_hover") if off else ())
    out = {}
    for look in looks:
        hov = look.endswith("hover")
        is_off = look.startswith("off")
        fill = (70, 120, 200, 255) if not is_off else (120, 120, 130, 255)
        if look == "inactive":
            fill = (170, 170, 176, 255)
        if hov:
            fill = shade(fill, 1.25)
        k = 4
        img = Image.new("RGBA", (size * k, size * k), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse([0, 0, size * k - 1, size * k - 1], fill=(255, 200, 40, 255) if hov else INK)
        d.ellipse([3 * k, 3 * k, size * k - 1 - 3 * k, size * k - 1 - 3 * k], fill=fill)
        draw_icon(d, size * k, is_off)
        out[look] = img.resize((size, size), Image.LANCZOS)
    save_button(stem, out, folder)


def speaker(d, s, off):
    u = s / 48
    d.polygon([(12 * u, 19 * u), (19 * u, 19 * u), (27 * u, 11 * u), (27 * u, 37 * u), (19 * u, 29 * u),
               (12 * u, 29 * u)], fill=CREAM)
    if off:
        d.line([(30 * u, 18 * u), (40 * u, 30 * u)], fill=(230, 60, 50, 255), width=int(4 * u))
        d.line([(40 * u, 18 * u), (30 * u, 30 * u)], fill=(230, 60, 50, 255), width=int(4 * u))
    else:
        for r in (6, 11):
            d.arc([(27 - r) * u, (24 - r) * u, (29 + r) * u, (24 + r) * u], -50, 50, fill=CREAM, width=int(3 * u))


def gear(d, s, off):
    u = s / 48
    c = 24 * u
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = (15 if i % 2 == 0 else 11) * u
        pts.append((c + math.cos(a) * r, c + math.sin(a) * r))
    d.polygon(pts, fill=CREAM)
    d.ellipse([c - 5 * u, c - 5 * u, c + 5 * u, c + 5 * u], fill=(70, 120, 200, 255))


def trophy(d, s, off):
    u = s / 48
    g = (255, 214, 64, 255)
    d.pieslice([14 * u, 6 * u, 34 * u, 30 * u], 0, 180, fill=g)
    d.rectangle([14 * u, 10 * u, 34 * u, 18 * u], fill=g)
    d.rectangle([22 * u, 26 * u, 26 * u, 34 * u], fill=g)
    d.rectangle([16 * u, 34 * u, 32 * u, 39 * u], fill=g)
    d.arc([8 * u, 10 * u, 18 * u, 22 * u], 90, 270, fill=g, width=int(3 * u))
    d.arc([30 * u, 10 * u, 40 * u, 22 * u], 270, 90, fill=g, width=int(3 * u))


def arrow_icon(direction):
    def draw(d, s, off):
        u = s / 64
        pts = [(16, 32), (34, 14), (34, 25), (48, 25), (48, 39), (34, 39), (34, 50)]
        if direction > 0:
            pts = [(64 - x, y) for x, y in pts]
        d.polygon([(x * u, y * u) for x, y in pts], fill=CREAM)
    return draw


# ---------------------------------------------------------------- backgrounds

def floor_pattern(w, h, a, b, tile=32):
    img = Image.new("RGBA", (w, h), rgb(a))
    d = ImageDraw.Draw(img)
    for y in range(0, h, tile):
        for x in range(0, w, tile):
            if (x // tile + y // tile) % 2:
                d.rectangle([x, y, x + tile - 1, y + tile - 1], fill=rgb(b))
    return img


def title_logo(img, cx, y, size=84):
    d = ImageDraw.Draw(img)
    f = font(size)
    outlined_text(d, (cx, y), "mirvok", f, ACCENT, INK, 5)
    owl = sheet(1, 1, lambda p, c, r: P.owl(p), 32).resize((96, 96), Image.NEAREST)
    w = f.getlength("mirvok")
    img.alpha_composite(owl, (int(cx - w / 2 - 110), int(y - 52)))
    img.alpha_composite(owl.transpose(Image.FLIP_LEFT_RIGHT), (int(cx + w / 2 + 14), int(y - 52)))


def backgrounds():
    menubg = floor_pattern(1024, 768, "#f4efe4", "#ece5d6")
    title_logo(menubg, 512, 150)
    save(menubg.convert("RGB"), "images32/screens/menubg.png", note="opaque")

    ls = floor_pattern(1024, 768, "#e6eef6", "#dce6f0")
    d = ImageDraw.Draw(ls)
    d.rectangle([0, 0, 1023, 134], fill=(58, 110, 190, 255))
    d.rectangle([0, 134, 1023, 138], fill=INK)
    save(ls.convert("RGB"), "images32/screens/levelselect.png", note="opaque")

    # drawn over the last picture of the death: a dark red veil
    go = Image.new("RGBA", (1024, 768), (60, 0, 0, 150))
    d = ImageDraw.Draw(go)
    d.rectangle([0, 118, 1023, 272], fill=(40, 0, 0, 200))
    d.rectangle([0, 118, 1023, 121], fill=(255, 90, 70, 220))
    d.rectangle([0, 269, 1023, 272], fill=(255, 90, 70, 220))
    save(go, "images32/screens/gameover.png", note="translucent")

    # drawn over the last picture of the game: a golden veil with confetti
    end = Image.new("RGBA", (1024, 768), (255, 236, 170, 170))
    d = ImageDraw.Draw(end)
    import random
    rnd = random.Random(7)
    for _ in range(160):
        x, y = rnd.randrange(1024), rnd.randrange(768)
        c = rnd.choice([(230, 70, 60), (60, 150, 230), (60, 180, 90), (250, 200, 40), (160, 80, 200)])
        d.rectangle([x, y, x + rnd.randrange(5, 11), y + rnd.randrange(4, 8)], fill=c + (255,))
    save(end, "images32/screens/endscreen.png", note="translucent")

    # welcome and preferences: the level (or the clear colour) shows through
    wel = Image.new("RGBA", (1024, 768), (250, 246, 236, 170))
    save(wel, "images32/screens/welcome.png", note="translucent")


# ---------------------------------------------------------------- text pictures

def with_pictures(img, names):
    """Adds a row of 48-pixel piece pictures along the bottom of a text panel."""
    draw = {
        "owl": lambda p, c, r: P.owl(p),
        "chest0": lambda p, c, r: P.chest(p, 0, 0),
        "stairs": lambda p, c, r: P.stairs(p, 0, 0),
        "owlstairs": lambda p, c, r: (P.stairs(p, 0, 0), p.stamp(lambda q: P.owl(q), 16, 17, 0.6)),
        "arrow": lambda p, c, r: p.arrow(16, 16, 1, 0, 10, (58, 110, 190, 255), INK, 2),
    }
    pics = [sheet(1, 1, draw[n], 32).resize((48, 48), Image.NEAREST) for n, _ in names]
    gap = 16
    total = len(pics) * 48 + (len(pics) - 1) * gap
    x = (img.size[0] - total) // 2
    y = img.size[1] - 24 - 48
    for pic in pics:
        img.alpha_composite(pic, (x, y))
        x += 48 + gap
    return img


def text_block(lines, w, size, colour=INK, title_size=None, pad=24, fill=(255, 250, 238, 240), line_gap=1.35,
               pad_bottom=0):
    fs = [font(title_size if (i == 0 and title_size) else size) for i in range(len(lines))]
    hs = [int((title_size if (i == 0 and title_size) else size) * line_gap) for i in range(len(lines))]
    h = sum(hs) + pad * 2 + pad_bottom
    img = panel(w, h, fill, INK, radius=20, bw=3, shine=False) if fill else Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    y = pad
    for i, line in enumerate(lines):
        f = fs[i]
        if f.getlength(line) > w - 2 * pad:
            f = fit_font(line, w - 2 * pad, f.size)
        d.text((w // 2, y + hs[i] // 2), line, font=f, fill=colour if i or not title_size else BLUE, anchor="mm")
        y += hs[i]
    return img


def title(text, size, colour=ACCENT, w=None):
    f = font(size)
    tw = int(f.getlength(text)) + 24
    h = int(size * 1.4)
    img = Image.new("RGBA", (w or tw, h), (0, 0, 0, 0))
    outlined_text(ImageDraw.Draw(img), ((w or tw) // 2, h // 2), text, f, colour, INK, max(3, size // 14))
    return img


def screens_text():
    for lang in LANGS:
        folder = "images32/screens/" + lang + "/"
        save(title(loc("title_levelselect", lang), 56, CREAM), folder + "levelselect.png", note="title")
        save(title(loc("gameover", lang), 88, (255, 90, 70, 255)), folder + "gameover.png", note="title")
        save(with_pictures(text_block(loc("congrats", lang), 720, 30, title_size=54, pad_bottom=70),
                           [("owl", None), ("chest0", None), ("chest0", None), ("chest0", None), ("owlstairs", None)]),
             folder + "congrats.png")
        # the aim of the game in pictures: the owl, the chests, then the stairs
        save(with_pictures(text_block(loc("welcome", lang), 800, 26, title_size=48, pad_bottom=70),
                           [("owl", None), ("arrow", None), ("chest0", None), ("chest0", None), ("arrow", None),
                            ("stairs", None)]),
             folder + "menu_welcome.png")
        # controls: two columns of key and meaning, at most 277 pixels high
        keys = loc("controls_keys", lang)
        w, h = 860, 270
        img = panel(w, h, (255, 250, 238, 240), INK, 20, 3, shine=False)
        d = ImageDraw.Draw(img)
        fk = font(19)
        half = (len(keys) + 1) // 2
        kcol = max(int(fk.getlength(k)) for k, m in keys) + 16
        for i, (k, m) in enumerate(keys):
            col, row = divmod(i, half)
            x, y = 24 + col * 420, 22 + row * 33
            kw = int(fk.getlength(k)) + 16
            kx = x + (kcol - kw) // 2
            d.rounded_rectangle([kx, y, kx + kw, y + 27], 6, fill=(58, 110, 190, 255), outline=INK, width=2)
            d.text((kx + kw // 2, y + 14), k, font=fk, fill=CREAM, anchor="mm")
            d.text((x + kcol + 12, y + 14), m, font=fit_font(m, 400 - kcol - 24, 18, bold=False), fill=INK,
                   anchor="lm")
        save(img, folder + "controls.png")
        credits(lang, folder)
        prefs_overlay(lang, folder)


def credits(lang, folder):
    """Bottom-left of the main menu, left of the quit button (which starts at x 347)."""
    f = font(13, bold=False)
    lines = loc("credits", lang)
    w = min(330, max(int(f.getlength(t)) for t in lines) + 20)
    lh = 16

    def block(extra):
        h = lh * len(lines) + 8 + (28 if extra else 0)
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        y0 = 0
        if extra:
            news = loc("newversion", lang)
            fb = fit_font(news, w - 16, 14)
            d.rounded_rectangle([0, 0, w - 1, 23], 8, fill=(255, 214, 64, 245), outline=INK, width=2)
            d.text((w // 2, 12), news, font=fb, fill=INK, anchor="mm")
            y0 = 28
        d.rounded_rectangle([0, y0, w - 1, h - 1], 8, fill=(255, 255, 255, 200))
        for i, t in enumerate(lines):
            d.text((10, y0 + 4 + lh * i + lh // 2), t, font=fit_font(t, w - 20, 13, bold=(i == 0)), fill=INK,
                   anchor="lm")
        return img
    save(block(False), folder + "menu_credits.png")
    save(block(True), folder + "menu_credits_new.png")


# button sizes the overlay leaves holes for (kept in one place)
YESNO = (132, 52)
SUBMIT = (240, 60)


def prefs_overlay(lang, folder):
    """Drawn after the buttons: a panel with the two questions and holes
    where the yes/no buttons and the OK button show through."""
    img = Image.new("RGBA", (1024, 768), (0, 0, 0, 0))
    pan = panel(840, 560, (255, 250, 238, 245), INK, 24, 3, shine=False)
    img.alpha_composite(pan, (92, 150))
    d = ImageDraw.Draw(img)
    outlined_text(d, (512, 205), loc("prefs_title", lang), font(48), ACCENT, INK, 4)
    fl = font(22, bold=False)
    # question 1, left of its button at (670, 325)
    q1 = loc("prefs_updates", lang)
    d.text((590, 335), q1[0], font=fit_font(q1[0], 460, 26), fill=INK, anchor="rm")
    d.text((590, 368), q1[1], font=fl, fill=INK, anchor="rm")
    # question 2, right of its button at (370, 506)
    q2 = loc("prefs_usage", lang)
    d.text((452, 516), q2[0], font=fit_font(q2[0], 460, 26), fill=INK, anchor="lm")
    d.text((452, 549), q2[1], font=fit_font(q2[1], 460, 22, bold=False), fill=INK, anchor="lm")
    holes = [(670, 325, YESNO), (370, 506, YESNO), (512, 608, SUBMIT)]
    for x, y, (w, h) in holes:
        x0 = x - w // 2 - 6
        d.rounded_rectangle([x0, y - 6, x0 + w + 12, y + h + 6], 14, fill=(0, 0, 0, 0))
    save(img, folder + "prefsscr.png", note="overlay")


def messages():
    border = Image.new("RGBA", (8, 34), (0, 0, 0, 0))
    d = ImageDraw.Draw(border)
    d.rectangle([0, 0, 7, 33], fill=(30, 26, 40, 225))
    d.rectangle([0, 0, 7, 1], fill=(255, 214, 64, 255))
    save(border, "images32/misc/message_border.png")
    f = font(20)
    # a small picture before the words, where one helps
    icons = {"pickaxe": lambda p, c, r: P.pickaxe(p, 0, 0), "pressspace": lambda p, c, r: P.cart(p, 0, 0),
             "gamesaved": lambda p, c, r: P.chest(p, 2, 0), "gameloaded": lambda p, c, r: P.chest(p, 0, 0)}
    for key, texts in MESSAGES.items():
        icon = sheet(1, 1, icons[key], 32).resize((24, 24), Image.LANCZOS) if key in icons else None
        for lang, text in zip(LANGS, texts):
            x0 = 14 + (30 if icon else 0)
            w = int(f.getlength(text)) + x0 + 14
            img = Image.new("RGBA", (w, 30), (0, 0, 0, 0))
            if icon:
                img.alpha_composite(icon, (12, 3))
            ImageDraw.Draw(img).text((x0, 15), text, font=f, fill=CREAM, anchor="lm")
            save(img, "images32/misc/" + lang + "/" + key + ".png", note="message")


def level_frames():
    w, h = 270, 222
    for slot in range(1, 5):
        for look in ("plain", "hover"):
            hov = look == "hover"
            img = panel(w, h, (58, 110, 190, 255) if not hov else (255, 200, 40, 255), INK, 14, 3, shine=False)
            d = ImageDraw.Draw(img)
            # the preview (256 x 192) lies at (6, 15) inside the frame
            d.rectangle([4, 13, 6 + 256 + 1, 15 + 192 + 1], fill=INK)
            d.rectangle([6, 15, 6 + 255, 15 + 191], fill=(255, 255, 255, 255))
            d.text((w - 14, 7), str(slot), font=font(12), fill=CREAM if not hov else INK, anchor="mm")
            save(img, "images32/screens/levelframe%d%s.png" % (slot, "" if look == "plain" else "_hover"))


def checkmark():
    k = 4
    s = 40
    img = Image.new("RGBA", (s * k, s * k), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, s * k - 1, s * k - 1], fill=INK)
    d.ellipse([3 * k, 3 * k, (s - 3) * k, (s - 3) * k], fill=GREEN)
    d.line([(11 * k, 21 * k), (17 * k, 28 * k), (30 * k, 12 * k)], fill=CREAM, width=5 * k, joint="curve")
    save(img.resize((s, s), Image.LANCZOS), "images32/screens/checkmark.png")


def yesno():
    w, h = YESNO
    for lang in LANGS:
        looks = {
            "plain": button_image(w, h, loc("yes", lang), "plain", GREEN),
            "hover": button_image(w, h, loc("yes", lang), "hover", GREEN),
            "inactive": button_image(w, h, loc("yes", lang), "inactive", GREEN),
            "off": button_image(w, h, loc("no", lang), "plain", RED),
            "off_hover": button_image(w, h, loc("no", lang), "hover", RED),
        }
        save_button("menu_yesno", looks, "images32/screens/" + lang + "/")


def generate():
    backgrounds()
    screens_text()
    messages()
    level_frames()
    checkmark()
    yesno()
    text_button("menu_play", "play", 360, 116, GREEN)
    text_button("menu_levelselect", "levelselect", 330, 78)
    text_button("menu_controls", "controls", 330, 78)
    text_button("menu_quit", "quit", 330, 78, RED)
    text_button("menu_back", "back", 260, 64)
    w, h = SUBMIT
    text_button("menu_submit", "submit", w, h, GREEN)
    text_button("menu_continue", "continue", 300, 70, GREEN)
    text_button("menu_restart", "restart", 320, 72, GREEN)
    text_button("menu_mainmenu", "mainmenu", 320, 72)
    text_button("menu_mainmenu2", "mainmenu", 320, 72)
    for lang in LANGS:
        folder = "images32/screens/" + lang + "/"
        # two 16-pixel tabs stacked at the bottom right (y 730 and 763)
        tab_button("menu_user", loc("user", lang), 200, 16, folder)
        tab_button("menu_default", loc("default", lang), 200, 16, folder)
    tab_button("menu_en", "English", 96, 19, "images32/screens/")
    tab_button("menu_fr", "Français", 96, 19, "images32/screens/")
    icon_button("menu_sound", speaker, 48, off=True)
    icon_button("menu_prefs", gear, 48)
    icon_button("gamecenter", trophy, 48)
    icon_button("arrow_left", arrow_icon(-1), 64)
    icon_button("arrow_right", arrow_icon(1), 64)
