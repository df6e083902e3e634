#!/usr/bin/env python3
"""Writes the menu scenes: assets/scenes/MainMenu.json and assets/scenes/Ending.json.

The menu holds 24 level buttons, four shop slots, four booster rows and many
localised labels; writing it from this script keeps their wiring consistent.
Run it after changing it:  python3 tools/menuscene/menuscene.py
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MUSIC = "audio/music/{}.ogg"
SFX = "audio/sfx/{}.wav"

INK = [0.22, 0.18, 0.26, 1]
WHITE = [1, 1, 1, 1]
GOLD_INK = [0.55, 0.36, 0.05, 1]


class Scene:
    def __init__(self, notes):
        self.notes = notes
        self.objects = []
        self.phrases = []  # (label id, [en, ru, fr, de])

    def add(self, oid, name, parent=None, comps=(), active=True, layer="UI"):
        o = {"id": oid, "name": name}
        if parent:
            o["parent"] = parent
        if layer:
            o["layer"] = layer
        if not active:
            o["active"] = False
        o["components"] = list(comps)
        self.objects.append(o)
        return oid

    def local(self, oid, phrases):
        self.phrases.append((oid, phrases))

    def write(self, path):
        data = {"_notes": self.notes, "objects": self.objects}
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(data))
            f.write("\n")


def dump(data):
    # One object a line keeps diffs of the scene readable.
    lines = ["{", ' "_notes": ' + json.dumps(data["_notes"], ensure_ascii=False) + ",", ' "objects": [']
    objs = [json.dumps(o, ensure_ascii=False) for o in data["objects"]]
    lines.append(",\n".join("  " + o for o in objs))
    lines.append(" ]")
    lines.append("}")
    return "\n".join(lines)


def ref(oid, comp=None):
    r = {"ref": oid}
    if comp:
        r["component"] = comp
    return r


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
        "sizeDelta": list(size), "pivot": list(pivot)}}


def stretch(margin=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * margin, -2 * margin))


def image(sprite=None, kind=None, ppu=None, raycast=False, color=None, aspect=False):
    f = {"raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    if kind:
        f["type"] = kind
    if ppu:
        f["pixelsPerUnitMultiplier"] = ppu
    if color:
        f["color"] = color
    if aspect:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def text(s, size=30, align="MiddleCenter", color=INK, wrap=False):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "alignment": align, "color": color,
                                       "wrap": wrap, "raycastTarget": False}}


def call(target, comp, op, arg=None):
    c = {"target": ref(target), "operation": op}
    if comp:
        c["component"] = comp
    if arg is not None:
        c["argument"] = arg
    return c


def button(oid, clicks, interactable=True):
    f = {"targetGraphic": ref(oid, "Image"), "onClick": clicks}
    if not interactable:
        f["interactable"] = False
    return {"type": "Button", "fields": f}


def keys(*names):
    return {"type": "KeyBinding", "fields": {"keys": list(names)}}


def text_button(sc, oid, name, parent, pos, size, style, label, phrases, clicks, amin=(0.5, 0.5), font=34, key=None,
                pivot=(0.5, 0.5)):
    sprite = "sprites/ui/textbuttons.json#" + style
    comps = [rect(amin, None, pos, size, pivot), image(sprite, "Sliced", 0.25, True), button(oid, clicks)]
    if key:
        comps.append(keys(*key))
    sc.add(oid, name, parent, comps)
    lid = sc.add(oid + "Label", "Label", oid, [stretch(), text(label, font, color=WHITE)])
    sc.objects[-1]["components"][0]["fields"]["anchoredPosition"] = [0, 3]
    if phrases:
        sc.local(lid, phrases)
    return oid


def close_button(sc, oid, parent, clicks, pos=(-20, -20), key=None):
    comps = [rect((1, 1), None, pos, (84, 84), (1, 1)), image("sprites/ui/textbuttons.json#red", "Sliced", 0.25, True),
             button(oid, clicks)]
    if key:
        comps.append(keys(*key))
    sc.add(oid, "Close", parent, comps)
    sc.add(oid + "Label", "Label", oid, [rect((0, 0), (1, 1), (0, 3), (0, 0)), text("✕", 40, color=WHITE)])
    return oid


def card(sc, oid, name, parent, size, style, active=False, pos=(0, 0)):
    return sc.add(oid, name, parent, [rect((0.5, 0.5), None, pos, size),
                                      image("sprites/ui/panels.json#" + style, "Sliced", 0.25, True)], active)


def label(sc, oid, name, parent, s, phrases=None, pos=(0, 0), size=(400, 60), amin=(0.5, 0.5), font=30, align="MiddleCenter",
          color=INK, pivot=(0.5, 0.5), wrap=False):
    sc.add(oid, name, parent, [rect(amin, None, pos, size, pivot), text(s, font, align, color, wrap)])
    if phrases:
        sc.local(oid, phrases)
    return oid


def dim(sc, oid, parent, alpha=0.55, active=True):
    # A full-screen shade that also swallows clicks meant for what lies under a panel.
    return sc.add(oid, "Shade", parent, [stretch(), image(None, None, None, True, [0.05, 0.04, 0.12, alpha])], active)


# ---------------------------------------------------------------------------
# The main menu

LEVELS = 24
CHAR_PRICES = [0, 50, 150, 300]
BOOSTER_PRICES = [10, 10, 15, 15]
# Reference times in seconds: the level's time budget less a fair margin.
TIME_NEED = [90, 95, 100, 105, 110, 110, 115, 120, 120, 125, 130, 130,
             135, 140, 140, 145, 150, 150, 155, 160, 160, 165, 170, 180]
REWARD = 20
CHARACTER_FRAMES = 6  # the idle tag of each character sheet

T = {
    "play": ["Play", "Играть", "Jouer", "Spielen"],
    "shop": ["Shop", "Магазин", "Boutique", "Shop"],
    "settings": ["Settings", "Настройки", "Réglages", "Einstellungen"],
    "total": ["Total score", "Общий счёт", "Score total", "Gesamtpunkte"],
    "best": ["Leaderboard best", "Рекорд в таблице", "Record au classement", "Bestwert der Rangliste"],
    "video": ["Watch a video: +20", "Видео: +20", "Vidéo : +20", "Video: +20"],
    "chooseLevel": ["Choose a level", "Выберите уровень", "Choisissez un niveau", "Wähle ein Level"],
    "rate": ["Rate the game", "Оцените игру", "Notez le jeu", "Spiel bewerten"],
    "bestTime": ["Best time / target", "Лучшее время / цель", "Meilleur temps / objectif", "Bestzeit / Ziel"],
    "bestScore": ["Best score", "Лучший счёт", "Meilleur score", "Bestwert"],
    "start": ["Start", "Начать", "Commencer", "Starten"],
    "characters": ["Characters", "Герои", "Personnages", "Figuren"],
    "boosters": ["Boosters", "Бустеры", "Bonus", "Booster"],
    "timeBonus": ["seconds more in every level", "секунд больше на каждый уровень", "secondes de plus par niveau",
                  "Sekunden mehr in jedem Level"],
    "inStock": ["in stock", "в запасе", "en stock", "vorrätig"],
    "buy": ["Buy", "Купить", "Acheter", "Kaufen"],
    "music": ["Music", "Музыка", "Musique", "Musik"],
    "sound": ["Sound effects", "Звуки", "Effets sonores", "Soundeffekte"],
    "language": ["Language", "Язык", "Langue", "Sprache"],
    "controls": ["Touch controls", "Сенсорные кнопки", "Commandes tactiles", "Touch-Steuerung"],
    "reset": ["Reset progress", "Сбросить прогресс", "Réinitialiser", "Fortschritt löschen"],
    "back": ["Back", "Назад", "Retour", "Zurück"],
    "resetQuestion": ["Reset all progress?", "Сбросить весь прогресс?", "Tout réinitialiser ?", "Alles zurücksetzen?"],
    "resetDetail": ["Levels, records, diamonds, characters, boosters and settings start over. This cannot be undone.",
                    "Уровни, рекорды, алмазы, герои, бустеры и настройки начнутся заново. Это нельзя отменить.",
                    "Niveaux, records, diamants, personnages, bonus et réglages repartent de zéro. Impossible d'annuler.",
                    "Level, Bestwerte, Diamanten, Figuren, Booster und Einstellungen beginnen neu. Das lässt sich nicht rückgängig machen."],
    "yesReset": ["Reset", "Сбросить", "Réinitialiser", "Zurücksetzen"],
    "no": ["Keep", "Оставить", "Garder", "Behalten"],
    "dragHint": ["Drag the buttons to where your thumbs like them",
                 "Перетащите кнопки туда, где удобно пальцам",
                 "Faites glisser les boutons là où vos pouces les préfèrent",
                 "Zieh die Tasten dorthin, wo deine Daumen sie mögen"],
    "save": ["Save", "Сохранить", "Enregistrer", "Speichern"],
    "defaults": ["Defaults", "Как было", "Par défaut", "Standard"],
    "life": ["Extra life", "Доп. жизнь", "Vie en plus", "Extraleben"],
    "shield": ["Shield", "Щит", "Bouclier", "Schild"],
    "time": ["Extra time", "Доп. время", "Temps en plus", "Extrazeit"],
    "speed": ["Speed", "Скорость", "Vitesse", "Tempo"],
}
SCRIPT = [["Selected", "Выбран", "Choisi", "Gewählt"],
          ["Select", "Выбрать", "Choisir", "Wählen"],
          ["Level ", "Уровень ", "Niveau ", "Level "]]


def platform_strip(sc, oid, parent, kind, pos, pieces, amin=(0.5, 0)):
    sc.add(oid, "Strip", parent, [rect(amin, None, pos, (64 * pieces, 64), (0, 1))])
    for i in range(pieces):
        tag = kind + ("_left" if i == 0 else "_right" if i == pieces - 1 else "_mid")
        sc.add(f"{oid}_{i}", f"Piece{i}", oid, [rect((0, 1), None, (64 * i, 0), (64, 64), (0, 1)),
                                                   image(f"sprites/menu/platforms.json#{tag}")])


def main_menu():
    sc = Scene([
        "Written by tools/menuscene/menuscene.py; change the script and run it again rather than editing here.",
        "The menu object holds MainMenu, SettingFunction (SF), CharacterShop, LevelSelect, the translation table, the advertising start-up, the rewarded-video button and the rate-the-game review request.",
        "Reference design 1280 x 720 canvas units; art pixels are drawn 4 units wide. Panels open over a shade that swallows clicks meant for the screen below.",
        "The layout editor's bottom bar matches the level canvas's (anchored to the safe area's bottom, 280 high), so a saved preview position is where the level puts that button."])
    sc.add("camera", "Main Camera", None, [{"type": "Camera", "fields": {"backgroundColor": [0.1, 0.1, 0.2, 1]}}], layer=None)
    sc.objects[-1]["tag"] = "MainCamera"
    sc.add("canvas", "MenuCanvas", None, [
        {"type": "RectTransform", "fields": {}},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                             "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}}])

    # Decorations, all hidden; Decorator shows one of each.
    bgs = []
    for name in ["night", "day", "dusk"]:
        bgs.append(sc.add("bg_" + name, "Background_" + name, "canvas",
                          [stretch(), image(f"sprites/menu/backgrounds.json#{name}", "Tiled", 0.25)], active=False))
    plats = []
    for kind in ["grass", "stone", "cloud"]:
        pid = sc.add("plat_" + kind, "Platforms_" + kind, "canvas", [stretch()], active=False)
        platform_strip(sc, pid + "_a", pid, kind, (-560, 190), 6)
        platform_strip(sc, pid + "_b", pid, kind, (300, 130), 4)
        platform_strip(sc, pid + "_c", pid, kind, (-600, 470), 3)
        plats.append(pid)

    sc.add("safe", "SafeArea", "canvas", [stretch(), {"type": "SafeArea", "fields": {"canvS": ref("canvas", "CanvasScaler")}}])

    # --- start screen
    sc.add("start", "StartBlock", "safe", [stretch()])
    sc.add("logo", "Logo", "start", [rect((0.5, 1), None, (0, -30), (512, 192), (0.5, 1)),
                                      image("sprites/menu/logo.json#title")])
    text_button(sc, "play", "Play", "start", (0, -10), (380, 110), "normal", "Play", T["play"],
                [call("menu", "MainMenu", "OpenLevelPanel")], font=44)
    text_button(sc, "shopButton", "Shop", "start", (-170, -150), (300, 90), "gold", "Shop", T["shop"],
                [call("menu", "CharacterShop", "PrepareShop"), call("menu", "CharacterShop", "OpenShop")])
    text_button(sc, "settingsButton", "Settings", "start", (170, -150), (300, 90), "blue", "Settings", T["settings"],
                [call("menu", "SettingFunction", "OpenSettingPanel")])
    # Scores, bottom left.
    sc.add("scores", "Scores", "start", [rect((0, 0), None, (24, 24), (500, 132), (0, 0)),
                                          image("sprites/ui/panels.json#menu", "Sliced", 0.25)])
    label(sc, "totalCaption", "TotalCaption", "scores", "Total score", T["total"], (24, -14), (300, 56), (0, 1), 28, "MiddleLeft", pivot=(0, 1))
    label(sc, "totalValue", "TotalValue", "scores", "00000", None, (-24, -14), (160, 56), (1, 1), 32, "MiddleRight", pivot=(1, 1))
    label(sc, "bestCaption", "BestCaption", "scores", "Leaderboard best", T["best"], (24, 14), (330, 48), (0, 0), 22, "MiddleLeft", pivot=(0, 0))
    label(sc, "bestValue", "BestValue", "scores", "00000", None, (-24, 14), (160, 48), (1, 0), 24, "MiddleRight", GOLD_INK, pivot=(1, 0))
    # The selected character's figure.
    figures = []
    for i in range(4):
        fid = sc.add(f"figure{i}", f"Character{i}", "start", [
            rect((0.5, 0), None, (-400, 190), (192, 192), (0.5, 0)),
            image(f"sprites/characters/player{i}.json#idle"),
            {"type": "ChangeImager", "fields": {
                "delay": 0.16, "repeating": 0.16, "timeToNextRepeat": 1.5, "beginNow": True, "isRepeatMoreThanOnce": True,
                "sprites": [f"sprites/characters/player{i}.json#idle:{k}" for k in range(CHARACTER_FRAMES)],
                "sp": ref(f"figure{i}", "Image")}}], active=False)
        figures.append(fid)

    # --- diamonds and the rewarded video, top right
    sc.add("dimondBlock", "DimondBlock", "safe", [stretch()])
    sc.add("wallet", "Wallet", "dimondBlock", [rect((1, 1), None, (-24, -24), (250, 88), (1, 1)),
                                                image("sprites/ui/panels.json#menu", "Sliced", 0.25)])
    sc.add("walletIcon", "Icon", "wallet", [rect((0, 0.5), None, (22, 0), (56, 56), (0, 0.5)), image("sprites/ui/hud.json#diamond")])
    label(sc, "walletValue", "Value", "wallet", "50", None, (-22, 0), (150, 56), (1, 0.5), 36, "MiddleRight", pivot=(1, 0.5))
    sc.add("video", "Video", "dimondBlock", [rect((1, 1), None, (-290, -20), (120, 96), (1, 1)),
                                              image("sprites/ui/video.json#normal", raycast=True),
                                              button("video", [], interactable=False), keys("V")])
    label(sc, "videoLabel", "Label", "video", "Watch a video: +20", T["video"], (0, -6), (300, 34), (0.5, 0), 20, "UpperCenter", WHITE, pivot=(0.5, 1))

    # --- level panel
    sc.add("levelPanel", "LevelPanel", "safe", [stretch()], active=False)
    dim(sc, "levelShade", "levelPanel")
    card(sc, "levelCard", "Card", "levelPanel", (1120, 620), "levelselect", active=True)
    label(sc, "levelTitle", "Title", "levelCard", "Choose a level", T["chooseLevel"], (0, -26), (700, 70), (0.5, 1), 42, pivot=(0.5, 1))
    close_button(sc, "levelClose", "levelCard", [call("menu", "MainMenu", "CloseLevelPanel")])
    numbers, locks, buttons = [], [], []
    for i in range(LEVELS):
        col, row = i % 8, i // 8
        bid = f"level{i}"
        sc.add(bid, f"Level{i + 1}", "levelCard", [
            rect((0.5, 0.5), None, (-434 + 124 * col, 110 - 128 * row), (108, 108)),
            image("sprites/ui/levels.json#level", raycast=True),
            button(bid, [call("menu", "LevelSelect", "OpenLevelInfoPanel", i)], interactable=False)])
        numbers.append(sc.add(f"{bid}n", "Number", bid, [rect((0, 0), (1, 1), (0, 4), (0, 0)), text(str(i + 1), 40, color=WHITE)], active=False))
        locks.append(sc.add(f"{bid}l", "Lock", bid, [rect((0.5, 0.5), None, (0, 4), (56, 56)), image("sprites/ui/levels.json#lock")]))
        buttons.append(bid)
    sc.add("rate", "RateAGame", "levelCard", [rect((0, 0), None, (30, 24), (300, 84), (0, 0)),
                                               image("sprites/ui/textbuttons.json#blue", "Sliced", 0.25, True),
                                               button("rate", [call("menu", "RequestGoogleReview", "Request")])], active=False)
    sc.add("rateBadge", "Badge", "rate", [rect((0, 0.5), None, (10, 2), (64, 64), (0, 0.5)), image("sprites/ui/rate.json#badge")])
    label(sc, "rateLabel", "Label", "rate", "Rate the game", T["rate"], (84, 3), (206, 60), (0, 0.5), 22, "MiddleLeft", WHITE, pivot=(0, 0.5))
    # Level info, over the grid.
    sc.add("levelInfo", "LevelInfo", "levelPanel", [stretch()], active=False)
    dim(sc, "infoShade", "levelInfo", 0.45)
    card(sc, "infoCard", "Card", "levelInfo", (620, 440), "levelselect", active=True)
    label(sc, "infoNumber", "Number", "infoCard", "Level 1", None, (0, -30), (500, 64), (0.5, 1), 44, pivot=(0.5, 1))
    label(sc, "infoTimeCaption", "TimeCaption", "infoCard", "Best time / target", T["bestTime"], (0, 92), (520, 40), font=24, color=[0.4, 0.34, 0.46, 1])
    sc.add("infoClock", "Clock", "infoCard", [rect((0.5, 0.5), None, (-120, 44), (44, 44)), image("sprites/ui/hud.json#clock")])
    label(sc, "infoTime", "Time", "infoCard", "0:00/0:00", None, (30, 44), (260, 50), font=34, align="MiddleLeft", pivot=(0.3, 0.5))
    label(sc, "infoScoreCaption", "ScoreCaption", "infoCard", "Best score", T["bestScore"], (0, -8), (520, 40), font=24, color=[0.4, 0.34, 0.46, 1])
    sc.add("infoStar", "Star", "infoCard", [rect((0.5, 0.5), None, (-120, -54), (44, 44)), image("sprites/ui/hud.json#star")])
    label(sc, "infoScore", "Score", "infoCard", "0", None, (30, -54), (260, 50), font=34, align="MiddleLeft", pivot=(0.3, 0.5))
    text_button(sc, "infoStart", "Start", "infoCard", (0, 30), (300, 96), "normal", "Start", T["start"],
                [call("menu", "LevelSelect", "LevelStart")], amin=(0.5, 0), font=40, pivot=(0.5, 0))
    close_button(sc, "infoClose", "infoCard", [call("menu", "LevelSelect", "CloseLevelInfoPanel")])

    # --- shop
    sc.add("shopPanel", "ShopPanel", "safe", [stretch()], active=False)
    dim(sc, "shopShade", "shopPanel")
    card(sc, "shopCard", "Card", "shopPanel", (1120, 620), "shop", active=True)
    close_button(sc, "shopClose", "shopCard", [call("menu", "CharacterShop", "CloseShop")])
    text_button(sc, "tabCharacters", "CharactersTab", "shopCard", (-170, -24), (320, 80), "blue", "Characters", T["characters"],
                [call("menu", "CharacterShop", "OpenCharacteShop")], amin=(0.5, 1), font=30, key=("1",), pivot=(0.5, 1))
    text_button(sc, "tabBoosters", "BoostersTab", "shopCard", (170, -24), (320, 80), "blue", "Boosters", T["boosters"],
                [call("menu", "CharacterShop", "OpenBoosterShop")], amin=(0.5, 1), font=30, key=("2",), pivot=(0.5, 1))
    sc.add("charPage", "Characters", "shopCard", [stretch()])
    places, anims, prices, icons = [], [], [], []
    for i in range(4):
        x = -390 + 260 * i
        sid = f"slot{i}"
        sc.add(sid, f"Slot{i}", "charPage", [rect((0.5, 0.5), None, (x, 40), (220, 220)),
                                                image("sprites/ui/shop.json#slot", raycast=True),
                                                button(sid, [call("menu", "CharacterShop", "BuyCharacter", i)])])
        sc.add(f"{sid}c", "Character", sid, [rect((0.5, 0), None, (0, 22), (176, 176), (0.5, 0)),
                                              image(f"sprites/characters/player{i}.json#idle"),
                                              {"type": "ChangeImager", "fields": {
                                                  "delay": 0.16, "repeating": 0.16, "timeToNextRepeat": 1.5, "beginNow": False,
                                                  "isRepeatMoreThanOnce": True,
                                                  "sprites": [f"sprites/characters/player{i}.json#idle:{k}" for k in range(CHARACTER_FRAMES)],
                                                  "sp": ref(f"{sid}c", "Image")}}])
        sc.add(f"{sid}i", "PriceIcon", "charPage", [rect((0.5, 0.5), None, (x - 50, -120), (40, 40)), image("sprites/ui/icons.json#price")])
        label(sc, f"{sid}p", "Price", "charPage", str(CHAR_PRICES[i]), None, (x + 14, -120), (200, 50), font=32)
        places.append(ref(sid, "Image"))
        anims.append(ref(f"{sid}c", "ChangeImager"))
        prices.append(ref(f"{sid}p", "Text"))
        icons.append(ref(f"{sid}i"))
    sc.add("timeBonus", "TimeBonus", "charPage", [rect((0.5, 0), None, (0, 30), (700, 80), (0.5, 0)),
                                                   image("sprites/ui/panels.json#inset", "Sliced", 0.25)], active=False)
    sc.add("timeBonusClock", "Clock", "timeBonus", [rect((0, 0.5), None, (20, 0), (48, 48), (0, 0.5)), image("sprites/ui/hud.json#clock")])
    label(sc, "timeBonusValue", "Value", "timeBonus", "+15", None, (80, 0), (90, 56), (0, 0.5), 34, "MiddleLeft", GOLD_INK, pivot=(0, 0.5))
    label(sc, "timeBonusCaption", "Caption", "timeBonus", "seconds more in every level", T["timeBonus"], (170, 0), (520, 56), (0, 0.5), 24, "MiddleLeft", pivot=(0, 0.5))

    sc.add("boosterPage", "Boosters", "shopCard", [stretch()], active=False)
    amounts, bprices = [], []
    for i, (tag, key) in enumerate([("life", "life"), ("shield", "shield"), ("time", "time"), ("speed", "speed")]):
        x = -390 + 260 * i
        rid = f"booster{i}"
        sc.add(rid, f"Booster{i}", "boosterPage", [rect((0.5, 0.5), None, (x, 10), (230, 380)),
                                                    image("sprites/ui/panels.json#inset", "Sliced", 0.25)])
        sc.add(f"{rid}icon", "Icon", rid, [rect((0.5, 1), None, (0, -20), (104, 104), (0.5, 1)), image(f"sprites/ui/boosters.json#{tag}")])
        label(sc, f"{rid}name", "Name", rid, T[key][0], T[key], (0, -134), (220, 40), (0.5, 1), 24, pivot=(0.5, 1))
        label(sc, f"{rid}amount", "Amount", rid, "5", None, (0, -16), (200, 50), (0.5, 0.5), 40)
        label(sc, f"{rid}stock", "InStock", rid, "in stock", T["inStock"], (0, -52), (220, 34), (0.5, 0.5), 20, color=[0.4, 0.34, 0.46, 1])
        bb = f"{rid}buy"
        sc.add(bb, "Buy", rid, [rect((0.5, 0), None, (0, 18), (190, 84), (0.5, 0)),
                                image("sprites/ui/textbuttons.json#gold", "Sliced", 0.25, True),
                                button(bb, [call("menu", "CharacterShop", "BuyBoosters", i)])])
        sc.add(f"{bb}icon", "Icon", bb, [rect((0, 0.5), None, (22, 3), (36, 36), (0, 0.5)), image("sprites/ui/icons.json#price")])
        label(sc, f"{bb}price", "Price", bb, str(BOOSTER_PRICES[i]), None, (-20, 3), (110, 50), (1, 0.5), 32, "MiddleRight", WHITE, pivot=(1, 0.5))
        amounts.append(ref(f"{rid}amount", "Text"))
        bprices.append(ref(f"{bb}price", "Text"))

    # --- settings
    sc.add("settingPanel", "SettingPanel", "safe", [stretch()], active=False)
    dim(sc, "settingShade", "settingPanel")
    card(sc, "settingCard", "Card", "settingPanel", (700, 640), "settings", active=True)
    label(sc, "settingTitle", "Title", "settingCard", "Settings", T["settings"], (0, -26), (520, 70), (0.5, 1), 42, pivot=(0.5, 1))
    close_button(sc, "settingClose", "settingCard", [call("menu", "SettingFunction", "CloseSettingPanel"),
                                                       call("resetConfirm", "GameObject", "SetActive", False)])

    def switch(oid, name, y, caption, phrases, icon, op):
        label(sc, oid + "Caption", name + "Caption", "settingCard", caption, phrases, (60, y), (380, 64), (0, 1), 30, "MiddleLeft", pivot=(0, 1))
        sc.add(oid, name, "settingCard", [rect((1, 1), None, (-60, y), (150, 72), (1, 1)),
                                          image("sprites/ui/textbuttons.json#normal", "Sliced", 0.25, True),
                                          button(oid, [call("menu", "SettingFunction", op)])])
        sc.add(oid + "Icon", "Icon", oid, [rect((0.5, 0.5), None, (0, 3), (52, 52)), image(f"sprites/ui/icons.json#{icon}")])

    switch("musicSwitch", "Music", -120, "Music", T["music"], "music_on", "MusicOnOff")
    switch("soundSwitch", "Sound", -210, "Sound effects", T["sound"], "sound_on", "SoundOnOff")
    text_button(sc, "languageButton", "Language", "settingCard", (0, -310), (560, 80), "blue", "Language", T["language"],
                [call("menu", "SettingFunction", "OpenLanguagePanel")], amin=(0.5, 1), font=30, pivot=(0.5, 1))
    text_button(sc, "controlsButton", "Controls", "settingCard", (0, -404), (560, 80), "blue", "Touch controls", T["controls"],
                [call("menu", "SettingFunction", "OpenChangeControllerPanel"), call("menu", "SettingFunction", "PrepareController")],
                amin=(0.5, 1), font=30, pivot=(0.5, 1))
    text_button(sc, "resetButton", "Reset", "settingCard", (0, 40), (420, 76), "red", "Reset progress", T["reset"],
                [call("resetConfirm", "GameObject", "SetActive", True)], amin=(0.5, 0), font=28, pivot=(0.5, 0))
    # Languages, over the settings card.
    sc.add("languagePanel", "LanguagePanel", "settingCard", [stretch(), image("sprites/ui/panels.json#settings", "Sliced", 0.25, True)], active=False)
    label(sc, "languageTitle", "Title", "languagePanel", "Language", T["language"], (0, -26), (520, 70), (0.5, 1), 42, pivot=(0.5, 1))
    lang_icons = []
    for i, (flag, name) in enumerate([("en", "English"), ("ru", "Русский"), ("fr", "Français"), ("de", "Deutsch")]):
        y = -120 - 96 * i
        lid = f"lang{i}"
        sc.add(lid, name, "languagePanel", [rect((0.5, 1), None, (0, y), (480, 84), (0.5, 1)),
                                            image("sprites/ui/textbuttons.json#blue", "Sliced", 0.25, True),
                                            button(lid, [call("menu", "SettingFunction", "SetLanguage", i)])])
        sc.add(f"{lid}flag", "Flag", lid, [rect((0, 0.5), None, (22, 3), (80, 60), (0, 0.5)), image(f"sprites/ui/flags.json#{flag}")])
        label(sc, f"{lid}name", "Name", lid, name, None, (122, 3), (320, 60), (0, 0.5), 30, "MiddleLeft", WHITE, pivot=(0, 0.5))
        lang_icons.append(ref(lid, "Image"))
    close_button(sc, "languageClose", "languagePanel", [call("menu", "SettingFunction", "CloseLanguagePanel")])
    # The confirmed reset.
    sc.add("resetConfirm", "ResetConfirm", "settingPanel", [stretch()], active=False)
    dim(sc, "resetShade", "resetConfirm", 0.5)
    card(sc, "resetCard", "Card", "resetConfirm", (640, 400), "pause", active=True)
    label(sc, "resetQuestion", "Question", "resetCard", "Reset all progress?", T["resetQuestion"], (0, -30), (560, 60), (0.5, 1), 36, pivot=(0.5, 1))
    label(sc, "resetDetail", "Detail", "resetCard", T["resetDetail"][0], T["resetDetail"], (0, 20), (560, 140), (0.5, 0.5), 24, wrap=True)
    text_button(sc, "resetYes", "Yes", "resetCard", (-140, 36), (250, 84), "red", "Reset", T["yesReset"],
                [call("menu", "MainMenu", "ResetProgress")], amin=(0.5, 0), font=30, pivot=(0.5, 0))
    text_button(sc, "resetNo", "No", "resetCard", (140, 36), (250, 84), "normal", "Keep", T["no"],
                [call("resetConfirm", "GameObject", "SetActive", False)], amin=(0.5, 0), font=30, pivot=(0.5, 0))

    # The touch-layout editor: full screen, the bottom bar as in a level.
    sc.add("layoutPanel", "ChangeControllerPanel", "safe", [stretch()], active=False)
    dim(sc, "layoutShade", "layoutPanel", 0.88)
    label(sc, "layoutHint", "Hint", "layoutPanel", T["dragHint"][0], T["dragHint"], (0, -40), (900, 60), (0.5, 1), 30, color=WHITE, pivot=(0.5, 1))
    text_button(sc, "layoutSave", "Save", "layoutPanel", (-170, -120), (300, 84), "normal", "Save", T["save"],
                [call("menu", "SettingFunction", "SaveChangeController")], amin=(0.5, 1), font=30, pivot=(0.5, 1))
    text_button(sc, "layoutRevert", "Defaults", "layoutPanel", (170, -120), (300, 84), "blue", "Defaults", T["defaults"],
                [call("menu", "SettingFunction", "RevertController")], amin=(0.5, 1), font=30, key=("R",), pivot=(0.5, 1))
    close_button(sc, "layoutClose", "layoutPanel", [call("menu", "SettingFunction", "CloseChangeControllerPanel")])
    sc.add("layoutBar", "BottomBar", "layoutPanel", [rect((0, 0), (1, 0), (0, 0), (0, 280), (0.5, 0))])
    defaults = [(130, 130), (290, 130), (-150, 140), (-330, 100)]
    previews = []
    for i, (name, sprite, amin, size) in enumerate([("Left", "left", (0, 0), 128), ("Right", "right", (0, 0), 128),
                                                     ("Jump", "jump", (1, 0), 144), ("Booster", "booster_up", (1, 0), 96)]):
        pid = "preview" + name
        sc.add(pid, name, "layoutBar", [rect(amin, None, defaults[i], (size, size)),
                                         image(f"sprites/ui/buttons.json#{sprite}", raycast=True),
                                         {"type": "ChangeMobileConroller", "fields": {
                                             "button": ref(pid, "RectTransform"), "clampX": 640, "mainCanvas": ref("canvas", "Canvas")}}])
        previews.append(ref(pid, "ChangeMobileConroller"))

    # "Saving is off" when the save file cannot be used (it hides itself otherwise).
    sc.objects.append({"id": "saveNotice", "prefab": "prefabs/menu/SaveNotice.json", "parent": "canvas"})
    # Keyboard and gamepad: a focus frame over the front panel's buttons.
    sc.add("focusFrame", "FocusFrame", "canvas", [rect((0, 0), None, (0, 0), (100, 100), (0, 0))], active=False)
    # A ring of four bars, so the focused button's label stays readable.
    for name, amin, amax, size, pivot in [("Top", (0, 1), (1, 1), (0, 8), (0.5, 1)), ("Bottom", (0, 0), (1, 0), (0, 8), (0.5, 0)),
                                          ("Left", (0, 0), (0, 1), (8, 0), (0, 0.5)), ("Right", (1, 0), (1, 1), (8, 0), (1, 0.5))]:
        sc.add("focus" + name, name, "focusFrame", [rect(amin, amax, (0, 0), size, pivot),
                                                    image(None, None, None, False, [1, 0.86, 0.25, 1])])
    sc.add("keys", "Keys", "canvas", [rect((0, 0), None, (0, 0), (0, 0))])
    for name, op, names in [("Next", "Next", ("Right", "Down", "Tab", "DPadRight", "DPadDown", "StickRight", "StickDown")),
                            ("Previous", "Previous", ("Left", "Up", "DPadLeft", "DPadUp", "StickLeft", "StickUp")),
                            ("Press", "Press", ("Return", "Space", "South", "Keypad Enter")),
                            ("Back", "Back", ("Escape", "Backspace", "East", "Back"))]:
        sc.add("key" + name, name, "keys", [rect((0, 0), None, (0, 0), (0, 0)),
                                            {"type": "Button", "fields": {"onClick": [call("menu", "MenuFocus", op)]}}, keys(*names)])
    # The level is loaded behind this.
    sc.add("transition", "TransitionON", "canvas", [stretch(), image("sprites/ui/overlay.json#transition", "Tiled", 0.25, True)], active=False)

    # --- the components
    loc = [{"localizeFrazes": p, "fieldToLocalize": ref(oid, "Text")} for oid, p in sc.phrases]
    sc.add("menu", "Menu", None, [
        {"type": "SettingFunction", "fields": {
            "settingPanel": ref("settingPanel"), "languagePanel": ref("languagePanel"), "changeControllerPanel": ref("layoutPanel"),
            "musicSource": ref("menu", "AudioSource"),
            "musicSoundOn": "sprites/ui/textbuttons.json#normal", "musicSoundOff": "sprites/ui/textbuttons.json#disabled",
            "musicIcon": ref("musicSwitch", "Image"), "soundIcon": ref("soundSwitch", "Image"),
            "ML": ref("menu", "MiniLocalization"),
            "noActive": "sprites/ui/textbuttons.json#blue", "active": "sprites/ui/textbuttons.json#gold",
            "languagesSelectedIcons": lang_icons,
            "cmc": previews,
            "controllerDefaultPositon": [list(d) for d in defaults],
            "onLanguageChanged": [call("menu", "CharacterShop", "CharacterPrepare"), call("menu", "LevelSelect", "RefreshInfo")]}},
        {"type": "MainMenu", "fields": {
            "levelPanel": ref("levelPanel"), "dimondBlock": ref("dimondBlock"), "startBlock": ref("start"),
            "audios": ref("menu", "AudioSource"), "buttonSound": SFX.format("button"),
            "totalScoreText": ref("totalValue", "Text"),
            "decorationBG": [ref(b) for b in bgs], "decorationPlatform": [ref(p) for p in plats],
            "intros": [MUSIC.format(m) for m in ["menu1", "menu2", "menu3"]],
            "bestScoreText": ref("bestValue", "Text")}},
        {"type": "CharacterShop", "fields": {
            "shopPanel": ref("shopPanel"), "characterShop": ref("charPage"), "boosterShop": ref("boosterPage"),
            "pricesOfCharacter": CHAR_PRICES, "pricesOfBoosters": BOOSTER_PRICES,
            "animationCharacter": anims, "charactersOnMenu": [ref(f) for f in figures],
            "dimondIconsCharacter": icons, "textPricesCharacter": prices,
            "textPricesBoosters": bprices, "boostersAmountTexts": amounts,
            "charactersPlaces": places, "characterPlacesColor": [0.72, 0.7, 0.78, 1],
            "timeBonusLevelConcretPanel": ref("timeBonus"), "timeAddForCharacter": ref("timeBonusValue", "Text"),
            "dimondAmountText": ref("walletValue", "Text"), "MM": ref("menu", "MainMenu"),
            "succesBuyCharacter": SFX.format("buycharacter"), "succesBuyBonus": SFX.format("buybooster"),
            "notBuy": SFX.format("cannotbuy")}},
        {"type": "LevelSelect", "fields": {
            "transitionON": ref("transition"),
            "levelsNumbersText": [ref(n) for n in numbers], "lockPicture": [ref(l) for l in locks],
            "buttonsLevel": [ref(b, "Button") for b in buttons],
            "levelInfoPanel": ref("levelInfo"), "levelNumberInfo": ref("infoNumber", "Text"),
            "timeInfo": ref("infoTime", "Text"), "bestScoreInfo": ref("infoScore", "Text"),
            "timeNeed": TIME_NEED, "rateAGame": ref("rate"),
            "nextLevelSprite": "sprites/ui/levels.json#next", "levelSprite": "sprites/ui/levels.json#level"}},
        {"type": "MiniLocalization", "fields": {"localizeCell": loc,
                                                 "localizeCellToScript": [{"localizeFrazes": p} for p in SCRIPT]}},
        {"type": "AudioSource", "fields": {"loop": True, "playOnAwake": False, "volume": 0.6}},
        {"type": "AdInitializer", "fields": {"isTestMode": False}},
        {"type": "RewardedAdsButton", "fields": {"CS": ref("menu", "CharacterShop"), "rewardAmount": REWARD,
                                                  "_showAdButton": ref("video", "Button")}},
        {"type": "RequestGoogleReview", "fields": {"ready": True}},
        {"type": "MenuFocus", "fields": {
            "layers": [ref(l) for l in ["transition", "resetConfirm", "layoutPanel", "languagePanel", "settingPanel",
                                        "levelInfo", "levelPanel", "shopPanel", "safe"]],
            "defaultButtons": [None, ref("resetNo", "Button"), ref("layoutSave", "Button"), None, None,
                               ref("infoStart", "Button"), ref("level0", "Button"), ref("tabCharacters", "Button"), ref("play", "Button")],
            "backButtons": [None, ref("resetNo", "Button"), ref("layoutClose", "Button"), ref("languageClose", "Button"),
                            ref("settingClose", "Button"), ref("infoClose", "Button"), ref("levelClose", "Button"),
                            ref("shopClose", "Button"), None],
            "highlight": ref("focusFrame", "RectTransform"), "menuCanvas": ref("canvas", "Canvas")}}], layer=None)
    return sc


def ending():
    sc = Scene(["Written by tools/menuscene/menuscene.py. The scene after the last level (build index 24): thanks, the total score, back to the menu."])
    sc.add("camera", "Main Camera", None, [{"type": "Camera", "fields": {"backgroundColor": [0.1, 0.1, 0.2, 1]}}], layer=None)
    sc.objects[-1]["tag"] = "MainCamera"
    sc.add("canvas", "EndingCanvas", None, [
        {"type": "RectTransform", "fields": {}},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                             "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}}])
    sc.add("bg", "Background", "canvas", [stretch(), image("sprites/menu/backgrounds.json#dusk", "Tiled", 0.25)])
    platform_strip(sc, "platL", "canvas", "stone", (-640, 160), 5)
    platform_strip(sc, "platR", "canvas", "stone", (320, 160), 5)
    for i in range(4):
        sc.add(f"hero{i}", f"Character{i}", "canvas", [
            rect((0.5, 0), None, ([-560, -420, 420, 560][i], 160), (144, 144), (0.5, 0)),
            image(f"sprites/characters/player{i}.json#idle"),
            {"type": "ChangeImager", "fields": {
                "delay": 0.16, "repeating": 0.16, "timeToNextRepeat": 0.5 + 0.4 * i, "beginNow": True, "isRepeatMoreThanOnce": True,
                "sprites": [f"sprites/characters/player{i}.json#idle:{k}" for k in range(CHARACTER_FRAMES)],
                "sp": ref(f"hero{i}", "Image")}}])
    sc.add("safe", "SafeArea", "canvas", [stretch(), {"type": "SafeArea", "fields": {"canvS": ref("canvas", "CanvasScaler")}}])
    sc.add("logo", "Logo", "safe", [rect((0.5, 1), None, (0, -24), (384, 144), (0.5, 1)), image("sprites/menu/logo.json#title")])
    card(sc, "card", "Card", "safe", (640, 430), "results", active=True, pos=(0, -50))
    label(sc, "thanks", "Thanks", "card", "Thank you for playing!", ["Thank you for playing!", "Спасибо за игру!", "Merci d'avoir joué !", "Danke fürs Spielen!"],
          (0, -30), (640, 64), (0.5, 1), 42, pivot=(0.5, 1))
    label(sc, "done", "Done", "card", "All 24 levels are done.",
          ["All 24 levels are done.", "Все 24 уровня пройдены.", "Les 24 niveaux sont terminés.", "Alle 24 Level sind geschafft."],
          (0, -100), (640, 44), (0.5, 1), 26, pivot=(0.5, 1))
    label(sc, "totalCaption", "TotalCaption", "card", "Total score", T["total"], (0, 20), (400, 44), font=28, color=[0.4, 0.34, 0.46, 1])
    label(sc, "totalValue", "TotalValue", "card", "00000", None, (0, -30), (400, 64), font=54, color=GOLD_INK)
    text_button(sc, "menuButton", "Menu", "card", (0, 30), (320, 90), "normal", "Main menu", ["Main menu", "Главное меню", "Menu principal", "Hauptmenü"],
                [call("ending", "Ending", "BackToMenu")], amin=(0.5, 0), font=34, key=("Return", "Space", "South", "Escape"), pivot=(0.5, 0))
    sc.add("transition", "TransitionON", "canvas", [stretch(), image("sprites/ui/overlay.json#transition", "Tiled", 0.25, True)], active=False)
    loc = [{"localizeFrazes": p, "fieldToLocalize": ref(oid, "Text")} for oid, p in sc.phrases]
    sc.add("ending", "Ending", None, [
        {"type": "Ending", "fields": {"totalScoreText": ref("totalValue", "Text"), "ML": ref("ending", "MiniLocalization"),
                                      "musicSource": ref("ending", "AudioSource"), "transitionON": ref("transition")}},
        {"type": "MiniLocalization", "fields": {"localizeCell": loc}},
        {"type": "AudioSource", "fields": {"clip": MUSIC.format("ending"), "loop": True, "playOnAwake": False, "volume": 0.6}}], layer=None)
    return sc


def overlay_root(sc, oid, name, order, comps):
    sc.add(oid, name, None, [
        {"type": "RectTransform", "fields": {}},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": order}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                             "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}}] + comps)


def rewarded_video():
    sc = Scene(["The local rewarded video (platform/services LocalAdvertising spawns it over the active scene). Written by tools/menuscene/menuscene.py.",
                "Its texts follow the device language, as an advertising network's player does."])
    overlay_root(sc, "root", "RewardedVideo", 100, [])
    sc.add("shade", "Shade", "root", [stretch(), image(None, None, None, True, [0.02, 0.02, 0.05, 0.96])])
    sc.add("screen", "Screen", "root", [rect((0.5, 0.5), None, (0, 20), (1000, 560)),
                                         image("sprites/menu/backgrounds.json#night", "Tiled", 0.25, True)])
    sc.add("logo", "Logo", "screen", [rect((0.5, 1), None, (0, -30), (384, 144), (0.5, 1)), image("sprites/menu/logo.json#title")])
    ad = ["Four heroes. 24 levels. One crystal trail.", "Четыре героя. 24 уровня. Одна тропа кристаллов.",
          "Quatre héros. 24 niveaux. Une piste de cristal.", "Vier Helden. 24 Level. Ein Kristallpfad."]
    sc.add("slogan", "Slogan", "screen", [rect((0.5, 0.5), None, (0, 40), (900, 60)), text(ad[0], 34, color=WHITE)])
    platform_strip(sc, "ground", "screen", "grass", (-480, 120), 15)
    sc.add("runner", "Runner", "screen", [rect((0.5, 0), None, (-420, 120), (128, 128), (0.5, 0)),
                                           image("sprites/characters/player1.json#run")])
    sc.add("count", "Countdown", "screen", [rect((1, 1), None, (-20, -20), (96, 96), (1, 1)),
                                             image("sprites/ui/textbuttons.json#gold", "Sliced", 0.25)])
    sc.add("countText", "Value", "count", [rect((0, 0), (1, 1), (0, 3), (0, 0)), text("5", 44, color=WHITE)])
    sc.add("bar", "Progress", "root", [rect((0.5, 0.5), None, (0, -276), (1000, 16)), image(None, None, None, False, [0.2, 0.2, 0.3, 1])])
    sc.add("fill", "Fill", "bar", [stretch(), {"type": "Image", "fields": {"color": [0.45, 0.85, 1, 1], "type": "Filled",
                                                                            "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False}}])
    watch = ["Watch to the end for your reward", "Досмотрите до конца, чтобы получить награду",
             "Regardez jusqu'au bout pour la récompense", "Bis zum Ende schauen für die Belohnung"]
    sc.add("hint", "Hint", "root", [rect((0.5, 0), None, (-150, 14), (760, 40), (0.5, 0)), text(watch[0], 24, "MiddleLeft", [0.8, 0.8, 0.9, 1])])
    sc.add("skip", "Skip", "root", [rect((0.5, 0), None, (400, 8), (200, 60), (0.5, 0)),
                                     image("sprites/ui/textbuttons.json#blue", "Sliced", 0.25, True),
                                     button("skip", [call("root", "LocalVideoPanel", "Skip")]), keys("Escape", "East", "Backspace")])
    skip = ["Skip ›", "Пропустить ›", "Passer ›", "Überspringen ›"]
    sc.add("skipLabel", "Label", "skip", [rect((0, 0), (1, 1), (0, 3), (0, 0)), text(skip[0], 26, color=WHITE)])
    sc.objects[0]["components"].append({"type": "LocalVideoPanel", "fields": {
        "countdownText": ref("countText", "Text"), "progress": ref("fill", "Image"), "picture": ref("runner", "Image"),
        "frames": [f"sprites/characters/player1.json#run:{k}" for k in range(6)], "frameSeconds": 0.08,
        "pictureFrom": [-420, 120], "pictureTo": [420, 120],
        "phrases": [{"label": ref("slogan", "Text"), "phrases": ad}, {"label": ref("hint", "Text"), "phrases": watch},
                    {"label": ref("skipLabel", "Text"), "phrases": skip}]}})
    return sc


def review_prompt():
    sc = Scene(["The local review prompt (platform/services LocalReview spawns it over the active scene). Written by tools/menuscene/menuscene.py.",
                "Its texts follow the device language, as a store's dialog does."])
    overlay_root(sc, "root", "ReviewPrompt", 110, [])
    sc.add("shade", "Shade", "root", [stretch(), image(None, None, None, True, [0.05, 0.04, 0.12, 0.6])])
    card(sc, "card", "Card", "root", (640, 380), "results", active=True)
    title = ["Enjoying Crystal Trail?", "Нравится Crystal Trail?", "Vous aimez Crystal Trail ?", "Gefällt dir Crystal Trail?"]
    hint = ["Tap a star to rate it.", "Нажмите на звезду, чтобы оценить.", "Touchez une étoile pour noter.", "Tippe auf einen Stern zum Bewerten."]
    later = ["Not now", "Не сейчас", "Plus tard", "Nicht jetzt"]
    sc.add("title", "Title", "card", [rect((0.5, 1), None, (0, -30), (580, 60), (0.5, 1)), text(title[0], 36)])
    sc.add("hint", "Hint", "card", [rect((0.5, 1), None, (0, -92), (580, 40), (0.5, 1)), text(hint[0], 24, color=[0.4, 0.34, 0.46, 1])])
    stars = []
    for i in range(5):
        sid = f"star{i + 1}"
        sc.add(sid, f"Star{i + 1}", "card", [rect((0.5, 0.5), None, (-200 + 100 * i, 0), (84, 84)),
                                              image("sprites/ui/hud.json#star", raycast=True),
                                              button(sid, [call("root", "LocalReviewPanel", "Rate", i + 1)]), keys(str(i + 1))])
        stars.append(ref(sid, "Image"))
    sc.add("later", "NotNow", "card", [rect((0.5, 0), None, (0, 30), (280, 76), (0.5, 0)),
                                        image("sprites/ui/textbuttons.json#blue", "Sliced", 0.25, True),
                                        button("later", [call("root", "LocalReviewPanel", "Close")]), keys("Escape", "East", "Backspace")])
    sc.add("laterLabel", "Label", "later", [rect((0, 0), (1, 1), (0, 3), (0, 0)), text(later[0], 28, color=WHITE)])
    sc.objects[0]["components"].append({"type": "LocalReviewPanel", "fields": {
        "stars": stars,
        "phrases": [{"label": ref("title", "Text"), "phrases": title}, {"label": ref("hint", "Text"), "phrases": hint},
                    {"label": ref("laterLabel", "Text"), "phrases": later}]}})
    return sc


if __name__ == "__main__":
    out = os.path.join(ROOT, "assets", "scenes")
    main_menu().write(os.path.join(out, "MainMenu.json"))
    ending().write(os.path.join(out, "Ending.json"))
    services = os.path.join(ROOT, "assets", "prefabs", "services")
    os.makedirs(services, exist_ok=True)
    rewarded_video().write(os.path.join(services, "RewardedVideo.json"))
    review_prompt().write(os.path.join(services, "ReviewPrompt.json"))
    sys.exit(0)
