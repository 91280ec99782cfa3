#!/usr/bin/env python3
"""Writes content/scenes/MenuScene.json: the main menu, the settings, privacy, exit and daily-reward
dialogs, the coin store, the garage with its showroom, and the level selection with its three grids.

The scene is generated because its 45 level buttons and 13 showroom vehicles differ only in data;
run it again after changing a price, a bar or the layout: python3 tools/menu/make_menu.py
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "scenes", "MenuScene.json")

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.85, 0.2, 1]
GREEN = [0.15, 0.62, 0.3, 1]
BLUE = [0.16, 0.42, 0.78, 1]
RED = [0.62, 0.17, 0.17, 1]
GREY = [0.3, 0.33, 0.38, 1]
DARK = [0.06, 0.09, 0.16, 0.94]
SHADE = [0, 0, 0, 0.55]

# The garage's vehicles, by number: name, price in coins, and the bars (speed, acceleration,
# handling) worked out from each vehicle's tuning (top speed, engine force, mass), so a faster
# vehicle costs more. Vehicle 0 is the free starter; 4, 5 and 12 are also daily rewards.
VEHICLES = [
    # name,          top km/h, engine N, mass kg, price
    ("Hatchback",    90, 5600, 1000, 0),
    ("Sedan",        95, 6400, 1300, 4500),
    ("Pickup",       95, 7800, 1700, 4700),
    ("SUV",          90, 8000, 1800, 3500),
    ("Jeep",         90, 7000, 1400, 3300),
    ("Sports Car",  110, 8400, 1150, 8500),
    ("Taxi",         95, 6200, 1300, 4300),
    ("Police Car",  105, 7200, 1400, 7000),
    ("Mini Van",     90, 6800, 1600, 3200),
    ("City Car",     85, 4800,  850, 1500),
    ("Estate",       95, 6200, 1350, 4200),
    ("Coupe",       105, 7800, 1350, 7200),
    ("Beach Buggy",  80, 5200,  800, 800),
]
# The showroom models stand on their wheels at these heights (as at the stations).
HEIGHTS = [0.862, 0.902, 1.052, 1.052, 1.042, 0.772, 0.902, 0.912, 0.992, 0.802, 0.902, 0.832, 0.952]
# The paintable vehicles offered in the Manual Car Wash levels, by vehicle number.
DIRT_LIST = [0, 1, 2]


def bars(top, force, mass):
    speed = round((top - 60) / 60 * 100)
    accel = round(min(100, force / mass * 14))
    handling = round(max(20, min(100, 140 - mass / 20)))
    return [speed, accel, handling]


def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def image(color, **extra):
    c = {"type": "Image", "color": color}
    c.update(extra)
    return c


def label(text, size=28, color=WHITE, **extra):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "raycastTarget": False}
    c.update(extra)
    return c


def obj(oid, comps, children=None, active=True, **extra):
    o = {"id": oid}
    if not active:
        o["active"] = False
    o.update(extra)
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def text(oid, pos, size, txt, fs=28, color=WHITE, amin=(0.5, 0.5), active=True, **extra):
    return obj(oid, [rect(pos, size, amin), label(txt, fs, color, **extra)], active=active)


def call(target, method, arg=None):
    c = {"target": target, "call": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(oid, pos, size, color, txt, calls, fs=30, amin=(0.5, 0.5), active=True, children=None, interactable=True):
    b = {"type": "Button", "onClick": calls}
    if not interactable:
        b["interactable"] = False
    kids = [obj(oid + "Label", [label(txt, fs)])] + (children or [])
    return obj(oid, [rect(pos, size, amin), image(color), b], kids, active)


def video_button(oid, pos, size, color, txt, reward, fs=30, amin=(0.5, 0.5), active=True):
    """A button that asks the ad layer for a rewarded video of REWARD's type."""
    b = button(oid, pos, size, color, txt, [call("#" + oid, "RewardedAdButton.RewardedAd", reward)], fs, amin, active)
    b["components"].insert(2, {"type": "RewardedAdButton"})
    return b


def ad_layer():
    """The ad layer for a run started in the menu; the splash's one stays when there is one."""
    return {"id": "AdLayer", "template": "services/AdLayer"}


def coin_box(oid, pos, amin, text_id):
    return obj(oid, [rect(pos, (230, 60), amin), image([0, 0, 0, 0.45], raycastTarget=False)], [
        obj(oid + "Icon", [rect((-85, 0), (44, 44)), image(WHITE, sprite="hud/coin.png", raycastTarget=False)]),
        obj(text_id, [rect((25, 0), (160, 50)), label("0", 32, GOLD)]),
    ])


def mark(oid, active=False):
    # A check mark in the corner of a choice button.
    return obj(oid, [rect((70, 22), (34, 34)), image([0.2, 0.85, 0.35, 1], raycastTarget=False)],
               [obj(oid + "Tick", [label("OK", 16)])], active)


MENU = "#Menu"
GARAGE = "#Menu"


# --- The main menu canvas ---------------------------------------------------------------------

def settings_panel():
    rows = []
    rows.append(text("SettingsTitle", (0, 215), (600, 60), "Settings", 46, GOLD))
    rows.append(text("VolumeLabel", (-250, 140), (200, 44), "Volume", 28))
    rows.append(obj("VolumeSlider", [rect((90, 140), (420, 30)), image([0.15, 0.18, 0.25, 1]),
                                     {"type": "Slider", "value": 1, "fillRect": "#VolumeFill/RectTransform",
                                      "handleRect": "#VolumeHandle/RectTransform",
                                      "onValueChanged": [call(MENU, "MainMenuManager.SettingVolume")]}], [
        obj("VolumeFill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                           image([0.3, 0.8, 1, 1], raycastTarget=False)]),
        obj("VolumeHandle", [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [30, 44]},
                             image(WHITE, raycastTarget=False)]),
    ]))
    rows.append(text("SoundLabel", (-250, 70), (200, 44), "Sound", 28))
    rows.append(button("MuteButton", (-10, 70), (200, 56), RED, "Mute", [call(MENU, "MainMenuManager.MuteEvent")], 28))
    rows.append(button("UnmuteButton", (-10, 70), (200, 56), GREEN, "Sound On", [call(MENU, "MainMenuManager.UnMuteEvent")], 28, active=False))
    rows.append(text("QualityLabel", (-250, 0), (200, 44), "Graphics", 28))
    for i, (name, value, mid) in enumerate([("Low", 1, "LowMark"), ("Medium", 3, "MediumMark"), ("High", 6, "HighMark")]):
        rows.append(button("Quality" + name, (-60 + i * 175, 0), (160, 56), BLUE, name,
                           [call(MENU, "MainMenuManager.SetGraphicQuality", value)], 26, children=[mark(mid)]))
    rows.append(text("ControlsLabel", (-250, -70), (200, 44), "Controls", 28))
    for i, (name, value, mid) in enumerate([("Arrows", 0, "ArrowMark"), ("Wheel", 1, "WheelMark"), ("Tilt", 2, "TiltMark")]):
        rows.append(button("Controls" + name, (-60 + i * 175, -70), (160, 56), BLUE, name,
                           [call(MENU, "MainMenuManager.SetControlls", value)], 26, children=[mark(mid)]))
    rows.append(button("PrivacyButton", (-130, -160), (240, 56), GREY, "Privacy Policy", [call(MENU, "MainMenuManager.Event_Privacy")], 24))
    rows.append(button("SettingsBack", (130, -160), (240, 56), GREEN, "Back", [call(MENU, "MainMenuManager.BackfromSettingPannel")], 28))
    return obj("SettingsPanel", [full(), image(SHADE)], [
        obj("SettingsBox", [rect((0, 0), (780, 520)), image(DARK)], rows)], active=False)


def exit_dialog():
    return obj("ExitDialog", [full(), image(SHADE)], [
        obj("ExitBox", [rect((0, 0), (560, 280)), image(DARK)], [
            text("ExitQuestion", (0, 60), (500, 80), "Do you want to quit?", 36),
            button("ExitYes", (-120, -60), (200, 70), RED, "Yes", [call(MENU, "MainMenuManager.Yes")]),
            button("ExitNo", (120, -60), (200, 70), GREEN, "No", [call(MENU, "MainMenuManager.No")]),
        ])], active=False)


def privacy_dialog():
    consent = obj("ConsentPage", [rect((0, 0), (760, 420))], [
        text("ConsentTitle", (0, 150), (700, 60), "Your privacy", 40, GOLD),
        text("ConsentText", (0, 40), (680, 150), "Washtown keeps your progress on this computer only and sends nothing anywhere unless you set it up. Accept to play.", 26),
        button("ConsentMore", (-150, -140), (240, 64), GREY, "Read more", [call(MENU, "MainMenuManager.Event_Privacy")], 26),
        button("ConsentAccept", (150, -140), (240, 64), GREEN, "Accept", [call(MENU, "MainMenuManager.AcceptPolicy")], 30),
    ])
    policy = obj("PolicyPage", [rect((0, 0), (760, 420))], [
        text("PolicyTitle", (0, 150), (700, 60), "Privacy policy", 40, GOLD),
        text("PolicyText", (0, 30), (680, 180), "Saved progress, the log and the game's events stay in your data folder. No account, no ads tracking, no data leaves the machine.", 24),
        button("PolicyAccept", (0, -140), (260, 64), GREEN, "Accept", [call(MENU, "MainMenuManager.AcceptPolicy")], 30),
    ], active=False)
    return obj("PrivacyDialog", [full(), image(SHADE)], [
        obj("PrivacyPages", [rect((0, 0), (800, 460)), image(DARK)], [consent, policy])], active=False)


def daily_panel():
    tiles = []
    rewards = ["+1000", "+2000", "Sports Car", "+10000", "Jeep", "+25000", "Beach Buggy"]
    for d in range(7):
        tiles.append(obj("Day%d" % (d + 1), [rect((-390 + d * 130, 30), (118, 150)), image([0.2, 0.35, 0.6, 1], raycastTarget=False)], [
            obj("Day%dTitle" % (d + 1), [rect((0, 45), (110, 40)), label("Day %d" % (d + 1), 24)]),
            obj("Day%dReward" % (d + 1), [rect((0, -20), (112, 70)), label(rewards[d], 20)]),
        ]))
    return obj("DailyReward", [full(), image(SHADE)], [
        obj("DailyBox", [rect((0, 0), (980, 440)), image(DARK),
                         {"type": "DailyReward", "days": ["#Day%d/Image" % (d + 1) for d in range(7)],
                          "claimButton": "#DailyClaim/Button", "claimLabel": "#DailyClaimLabel/Text",
                          "doubleButton": "#DailyDouble", "panel": "#DailyReward"}], [
            text("DailyTitle", (0, 175), (800, 60), "Daily Reward", 44, GOLD),
        ] + tiles + [
            button("DailyClaim", (0, -150), (300, 70), GREEN, "Claim", [call("#DailyBox", "DailyReward.Claim")], 28),
            video_button("DailyDouble", (130, -150), (220, 70), BLUE, "Double (video)", 14, 26, active=False),
            button("DailyClose", (400, 175), (120, 56), RED, "Close", [call("#DailyPanelToggle", "PanelToggle.Hide")], 24),
        ])], active=False)


def mode_selection():
    modes = obj("Modes", [full(), image(SHADE)], [
        obj("ModesBox", [rect((0, 0), (620, 470)), image(DARK)], [
            text("ModesTitle", (0, 180), (560, 60), "Level Modes", 40, GOLD),
            button("ModeScenario", (0, 90), (480, 76), BLUE, "Scenario Levels", [call(MENU, "MainMenuManager.ChallangeMode", 0)], 30),
            button("ModeMobile", (0, -5), (480, 76), BLUE, "Mobile Car Wash", [call(MENU, "MainMenuManager.ChallangeMode", 1)], 30),
            button("ModeManual", (0, -100), (480, 76), BLUE, "Manual Car Wash", [call(MENU, "MainMenuManager.ChallangeMode", 2)], 30),
            button("ModesBack", (0, -185), (220, 56), GREY, "Back", [call("#ModesToggle", "PanelToggle.Hide")], 26),
        ])], active=False)
    hint = obj("ModeHint", [rect((0, -250), (960, 56)), image([0.95, 0.7, 0.15, 0.9], raycastTarget=False),
                            {"type": "FirstTimeGame", "isTextAnimation": True, "objectiveText": "#ModeHintText/Text",
                             "ticksound": "clip:click"}, {"type": "AudioSource", "playOnAwake": False}], [
        obj("ModeHintText", [label("New here? Free Mode opens the whole town; the levels teach you the jobs.", 24, [0.1, 0.1, 0.1, 1])]),
    ])
    return obj("ModeSelection", [full(), image(SHADE)], [
        obj("ModeSelectionBox", [rect((0, 20), (640, 380)), image(DARK)], [
            text("ModeSelectionTitle", (0, 135), (560, 60), "How do you want to play?", 36, GOLD),
            button("ModeFree", (0, 45), (480, 84), GREEN, "Free Mode", [call(MENU, "MainMenuManager.FreeMode")], 34),
            button("ModeLevels", (0, -55), (480, 84), BLUE, "Levels", [call(MENU, "MainMenuManager.ShowModeSelection")], 34),
            button("ModeSelectionBack", (0, -140), (220, 50), GREY, "Back", [call("#ModeSelectionToggle", "PanelToggle.Hide")], 26),
        ]),
        hint,
        modes,
    ], active=False)


def menu_canvas():
    return obj("MenuCanvas", [{"type": "Canvas"}, {"type": "SendScreenEvent", "ScreenName": "MainMenu", "isWait": True}], [
        obj("Background", [full(), image([0.1, 0.2, 0.45, 1])]),
        text("Title", (0, 210), (900, 120), "Washtown", 96, GOLD),
        coin_box("MenuCoins", (140, -50), (0, 1), "MenuCoinText"),
        video_button("VideoCoins", (140, -120), (230, 56), [0.55, 0.3, 0.75, 1], "+500 coins (video)", 2, 24, amin=(0, 1)),
        button("PlayButton", (0, 10), (420, 140), GREEN, "Play",
               [call(MENU, "MainMenuManager.PlayButtonClick"), call("#ModeHint", "FirstTimeGame.StartText")], 64),
        button("SettingsButton", (-390, -180), (220, 64), BLUE, "Settings", [call(MENU, "MainMenuManager.ShowSettingsPanel")], 28),
        button("RateButton", (-130, -180), (220, 64), BLUE, "Rate Us", [call(MENU, "MainMenuManager.RateUsButtonEvent")], 28),
        button("MoreGamesButton", (130, -180), (220, 64), BLUE, "More Games", [call(MENU, "MainMenuManager.MoreGamesEvent")], 28),
        button("WebsiteButton", (390, -180), (220, 64), BLUE, "Website", [call(MENU, "MainMenuManager.Event_VisitWebsite")], 28),
        button("QuitButton", (-110, -50), (180, 64), RED, "Quit", [call(MENU, "MainMenuManager.QuitBtnEvent")], 32, amin=(1, 1)),
        text("KeysHint", (0, 40), (600, 36), "F1: the keys", 22, [0.75, 0.85, 1, 1], amin=(0.5, 0)),
        # The first run's guide: until a level is completed it points at the tutorial's level 1.
        obj("TutorialHint", [rect((0, -90), (560, 64)), image([0.95, 0.7, 0.15, 0.95], raycastTarget=False),
                             {"type": "FirstTimeGame", "ChildObject": "#TutorialArrow", "LoadingAd": "#Loading"}], [
            button("TutorialPlay", (0, 0), (540, 56), [0.85, 0.45, 0.1, 1], "First time? Play the tutorial level",
                   [call(GARAGE, "DogSelectionManager.ForTutorialPlay")], 26),
        ]),
        text("TutorialArrow", (330, -90), (80, 64), "<", 48, GOLD),
        *coin_store(),
        *promotions(),
        mode_selection(),
        settings_panel(),
        daily_panel(),
        obj("Rewarded", [rect((0, 250), (520, 70)), image([0.1, 0.5, 0.2, 0.95])], [obj("RewardedText", [label("", 28)])], active=False),
        privacy_dialog(),
        exit_dialog(),
        obj("KeyHelpOverlay", [rect((0, 85), (1240, 160), (0.5, 0))], [{"template": "ui/KeyHelp"}], active=False),
        # The splash's sky stays a moment over the menu, so the change of scene is no flash.
        obj("Curtain", [full(), image([0.33, 0.62, 0.9, 1], raycastTarget=False), {"type": "LoadingScript", "time": 0.4}]),
    ], layer="UI")


# --- The coin store -----------------------------------------------------------------------------

# The store's offers: videos to watch and the coins they pay. The free coins come round every four
# hours (the timer's default), these in turn.
OFFERS = [(1, 500), (3, 2000), (5, 4000)]
FREE_COINS = [250, 500, 250, 1000]


def coin_store():
    """The way in beside Play (one of three faces at a time) and the store's panel."""
    STORE = "#StoreEntry"
    faces = [("StoreFaceStore", "Coin Store"), ("StoreFaceFree", "Free Coins"), ("StoreFaceVideos", "Watch & Earn")]
    entry = obj("StoreEntry", [rect((470, 10), (250, 110)), {"type": "PanelToggle", "panel": "#CoinStore"},
                               {"type": "ShowRandomButton"}],
                [button(oid, (0, 0), (250, 110), [0.85, 0.55, 0.1, 1], txt, [call(STORE, "PanelToggle.Show")], 34, active=False)
                 for oid, txt in faces])
    tiles = []
    for i, (videos, coins) in enumerate(OFFERS):
        n = i + 1
        need = "Watch 1 video" if videos == 1 else "Watch %d videos" % videos
        tiles.append(obj("Offer%d" % n, [rect((-330 + i * 330, 30), (300, 260)), image([0.2, 0.35, 0.6, 1], raycastTarget=False)], [
            obj("Offer%dIcon" % n, [rect((-75, 75), (52, 52)), image(WHITE, sprite="hud/coin.png", raycastTarget=False)]),
            text("Offer%dReward" % n, (30, 75), (170, 60), str(coins), 46, GOLD),
            text("Offer%dNeed" % n, (0, 15), (280, 40), need, 26),
            text("Offer%dCount" % n, (0, -35), (280, 44), "0 / %d" % videos, 34),
            button("Offer%dWatch" % n, (0, -92), (230, 60), GREEN, "Watch", [call("#StoreBox", "StoreScript.ShowRewardedAd", i)], 28),
        ]))
    free = obj("FreeCoins", [rect((0, -205), (960, 120)), image([0.12, 0.22, 0.42, 1], raycastTarget=False),
                             {"type": "TimedRewards", "rewards": [{"unit": "Coins", "amount": a} for a in FREE_COINS],
                              "claimButton": "#FreeCoinsClaim/Button", "timerLabel": "#FreeCoinsTimer/Text",
                              "rewardLabel": "#FreeCoinsReward/Text", "readyText": "Ready to claim",
                              "waitText": "Next Refill In  ", "separator": " : "},
                             {"type": "IntegrationTimedRewards", "timedRewards": "#FreeCoins/TimedRewards"}], [
        text("FreeCoinsTitle", (-330, 22), (260, 44), "Free Coins", 32, GOLD),
        text("FreeCoinsReward", (-330, -26), (260, 40), "", 26),
        text("FreeCoinsTimer", (30, 0), (420, 50), "", 30),
        button("FreeCoinsClaim", (350, 0), (220, 66), GREEN, "Claim", [call("#FreeCoins", "TimedRewards.Claim")], 30),
    ])
    box = obj("StoreBox", [rect((0, 0), (1060, 620)), image(DARK),
                           {"type": "StoreScript", "numberOfvideo": [v for v, _ in OFFERS], "reward": [c for _, c in OFFERS],
                            "watchvideoCount": ["#Offer%dCount/Text" % (i + 1) for i in range(len(OFFERS))],
                            "rewardText": ["#Offer%dReward/Text" % (i + 1) for i in range(len(OFFERS))],
                            "money": "#StoreCoinText/Text", "cashtext": "#MenuCoinText/Text"},
                           {"type": "SendScreenEvent", "ScreenName": "CoinStore"}], [
        text("StoreTitle", (0, 262), (600, 64), "Coin Store", 48, GOLD),
        coin_box("StoreCoins", (-390, 262), (0.5, 0.5), "StoreCoinText"),
        button("StoreClose", (440, 262), (130, 56), RED, "Close", [call(STORE, "PanelToggle.Hide")], 26),
        text("StoreHint", (0, 205), (800, 40), "Watch videos to earn coins", 28, [0.75, 0.85, 1, 1]),
    ] + tiles + [free])
    return [entry, obj("CoinStore", [full(), image(SHADE)], [box], active=False)]


# --- Other games ------------------------------------------------------------------------------

def promotions():
    """The more-games list and a promo slot, filled from catalogues a player sets (stored
    PromoMoreAppsUrl and PromoMenuUrl; empty by default, so nothing is fetched). Both stay hidden
    until a catalogue brings an app other than this one."""
    PROMO = "#MenuPromo"
    links = {"url": "", "storeDetailsUrl": "", "appId": "org.washtown.game"}
    slot = obj("MenuPromo", [rect((125, 60), (190, 240), (0, 0.5)),
                             dict({"type": "NativeAdsHandler", "urlKey": "PromoMenuUrl", "PromoImage": "#MenuPromoIcon/Image",
                                   "PlayBtn": "#MenuPromoPlay/Button", "closeButton": "#MenuPromoClose"}, **links)], [
        obj("MenuPromoIcon", [rect((0, 20), (150, 150)), image(WHITE)], [
            button("MenuPromoPlay", (0, -105), (150, 50), GREEN, "Play", [], 28),
        ], active=False),
        button("MenuPromoClose", (85, 105), (40, 40), RED, "X", [call(PROMO, "NativeAdsHandler.ClosebuttonClick")], 22,
               active=False),
    ])
    # The list promoter sits on an object that is always up, so it fills the list and shows the way
    # in before the panel has ever been opened.
    LIST = "#MoreApps"
    box = obj("MoreAppsBox", [rect((0, 0), (760, 600)), image(DARK)], [
        text("MoreAppsTitle", (0, 255), (600, 64), "More Games", 48, GOLD),
        button("MoreAppsClose", (300, 255), (130, 56), RED, "Close", [call(LIST, "PanelToggle.Hide")], 26),
        obj("MoreAppsList", [rect((0, -30), (700, 470)), image([0, 0, 0, 0.3]),
                             {"type": "ScrollList", "entryHeight": 110, "spacing": 10, "fontSize": 34}]),
    ])
    panel = obj("MoreAppsPanel", [full(), image(SHADE)], [box], active=False)
    holder = obj("MoreApps", [{"type": "PanelToggle", "panel": "#MoreAppsPanel"},
                              dict({"type": "MoreAppsHandler", "urlKey": "PromoMoreAppsUrl", "list": "#MoreAppsList/ScrollList",
                                    "_moreAppsBtn": "#MoreAppsButton"}, **links)])
    opener = button("MoreAppsButton", (-150, 110), (240, 64), [0.55, 0.3, 0.75, 1], "Other Games",
                    [call(LIST, "PanelToggle.Show")], 28, amin=(1, 0), active=False)
    return [slot, holder, opener, panel]


# --- The garage -------------------------------------------------------------------------------

def garage_canvas():
    bar_rows = []
    for i, name in enumerate(["Speed", "Acceleration", "Handling"]):
        y = 180 - i * 50
        bar_rows.append(text("Bar%sLabel" % name, (130, y), (220, 40), name, 26, amin=(0, 0), alignment="MiddleRight"))
        bar_rows.append(obj("Bar%s" % name, [rect((400, y), (280, 24), (0, 0)), image([0, 0, 0, 0.6], raycastTarget=False), {"type": "filled"}], [
            obj("Bar%sFill" % name, [image([0.3, 0.85, 1, 1], fillMethod="Horizontal", fillAmount=0, raycastTarget=False)]),
        ]))
    return obj("GarageCanvas", [{"type": "Canvas", "sortingOrder": 1}, {"type": "SendScreenEvent", "ScreenName": "Garage"}], [
        obj("GarageTop", [rect((0, -55), (0, 110), (0, 1), (1, 1)), image([0.06, 0.09, 0.16, 0.8], raycastTarget=False)]),
        text("GarageTitle", (0, -40), (600, 60), "Garage", 44, GOLD, amin=(0.5, 1)),
        text("VehicleName", (0, -90), (600, 44), "", 32, amin=(0.5, 1)),
        button("GarageBack", (100, -55), (160, 64), GREY, "Back", [call(GARAGE, "DogSelectionManager.BackToMainCanvas")], 30, amin=(0, 1)),
        coin_box("GarageCoins", (-140, -55), (1, 1), "GarageCoinText"),
    ] + bar_rows + [
        obj("MainNextBack", [rect((0, 0), (0, 0))], [
            button("PreviousVehicle", (-540, 20), (110, 110), BLUE, "<", [call(GARAGE, "DogSelectionManager.OnBackPressed")], 60),
            button("NextVehicle", (540, 20), (110, 110), BLUE, ">", [call(GARAGE, "DogSelectionManager.OnNextPressed")], 60),
        ]),
        obj("DirtNextBack", [rect((0, 0), (0, 0))], [
            button("PreviousDirt", (-540, 20), (110, 110), BLUE, "<", [call(GARAGE, "DogSelectionManager.OnPreviousDirt")], 60),
            button("NextDirt", (540, 20), (110, 110), BLUE, ">", [call(GARAGE, "DogSelectionManager.OnNextDirt")], 60),
        ], active=False),
        obj("LockSprite", [rect((0, 190), (260, 64)), image([0.1, 0.1, 0.1, 0.85], raycastTarget=False)], [
            obj("LockLabel", [label("LOCKED", 36, [1, 0.45, 0.4, 1])])], active=False),
        obj("PriceTag", [rect((0, 112), (280, 70)), image([0, 0, 0, 0.65], raycastTarget=False)], [
            obj("PriceIcon", [rect((-95, 0), (48, 48)), image(WHITE, sprite="hud/coin.png", raycastTarget=False)]),
            obj("PriceText", [rect((25, 0), (190, 60)), label("0", 40, GOLD)]),
        ], active=False),
        button("GaragePlay", (-170, 80), (280, 100), GREEN, "Play", [call(GARAGE, "DogSelectionManager.Ps_PlayEvent")], 50, amin=(1, 0)),
        button("BuyButton", (-170, 80), (280, 100), [0.85, 0.55, 0.1, 1], "Buy", [call(GARAGE, "DogSelectionManager.UnlockSelectedDog")], 50, amin=(1, 0), active=False),
        text("HandArrow", (-170, 170), (280, 60), "Tap Play", 32, GOLD, amin=(1, 0), active=False),
        obj("HandImage", [rect((-170, 215), (60, 40), (1, 0)), label("V", 40, GOLD)], active=False),
        obj("NotCash", [full(), image(SHADE)], [
            obj("NotCashBox", [rect((0, 0), (560, 280)), image(DARK)], [
                text("NotCashText", (0, 60), (500, 90), "Not enough coins! Play levels to earn more.", 32),
                button("NotCashClose", (-130, -70), (220, 70), GREEN, "OK", [call(GARAGE, "DogSelectionManager.OffNoCash")]),
                video_button("NotCashVideo", (130, -70), (240, 70), [0.55, 0.3, 0.75, 1], "+500 (video)", 16, 26),
            ])], active=False),
        obj("SuccessPanel", [rect((0, 250), (700, 70)), image([0.1, 0.5, 0.2, 0.95])], [obj("SuccessText", [label("", 28)])], active=False),
    ], active=False, layer="UI")


def showroom():
    models = []
    for i in range(len(VEHICLES)):
        models.append({"template": "vehicles/garage/Vehicle%02d" % i, "forShow": True, "id": "Show%02d" % i,
                       "name": "ShowVehicle%02d" % i, "active": False, "position": [0, HEIGHTS[i], 0]})
    return obj("Showroom", [], [
        obj("ShowroomCamera", [{"type": "Camera", "fieldOfView": 45, "skyTop": [0.12, 0.16, 0.26], "skyHorizon": [0.3, 0.36, 0.48]}],
            position=[0, 2.4, -8.5], rotation=[9, 0, 0]),
        obj("ShowroomLight", [{"type": "Light", "color": [1, 0.96, 0.9], "intensity": 1.2, "ambient": [0.5, 0.52, 0.58]}], rotation=[45, 30, 0]),
        obj("ShowroomFloor", [{"type": "MeshRenderer", "mesh": "mesh:box", "materials": ["material:Road"]}], position=[0, -0.05, 0], scale=[30, 0.1, 30]),
        obj("Turntable", [{"type": "DogRotationLevlScript"}], models, rotation=[0, 35, 0]),
    ], active=False)


# --- Level selection --------------------------------------------------------------------------

def level_button(mode, local, number, pos, size):
    oid = "Level%d" % number
    return obj(oid, [rect(pos, size), image([0.2, 0.55, 0.85, 1]),
                     {"type": "Button", "interactable": False, "onClick": [call(GARAGE, "DogSelectionManager.SetLevelValue", number)]},
                     {"type": "LevelLockingCheck", "ID": local}], [
        obj(oid + "Label", [label(str(local), 38)]),
        obj(oid + "Lock", [image([0.08, 0.08, 0.1, 0.78], raycastTarget=False)], [
            obj(oid + "LockLabel", [rect((0, -size[1] / 2 + 13), (size[0], 24)), label("Locked", 18, [1, 0.55, 0.5, 1])])]),
    ])


def grid(mode, first, count, title):
    buttons = []
    cols = 5
    rows = (count + cols - 1) // cols
    w, h = (150, 76) if rows > 2 else (170, 110)
    step_y = 88 if rows > 2 else 140
    top = (rows - 1) * step_y / 2 - 10
    for k in range(count):
        r, c = divmod(k, cols)
        buttons.append(level_button(mode, k + 1, first + k, (-360 + c * 180, top - r * step_y), (w, h)))
    return obj("Grid%d" % mode, [rect((0, -20), (1000, 480))], [text("Grid%dTitle" % mode, (0, 255), (700, 50), title, 34, GOLD)] + buttons, active=False)


def level_canvas():
    hint = obj("LevelHint", [rect((0, 82), (900, 50), (0.5, 0)), image([0.95, 0.7, 0.15, 0.9], raycastTarget=False),
                             {"type": "FirstTimeGame"}], [
        obj("LevelHintText", [label("Level 1 is open: tap it to begin. Each level you finish opens the next.", 24, [0.1, 0.1, 0.1, 1])])])
    modes = obj("LevelModes", [full(), image(SHADE)], [
        obj("LevelModesBox", [rect((0, 0), (620, 470)), image(DARK)], [
            text("LevelModesTitle", (0, 180), (560, 60), "Choose a mode", 40, GOLD),
            button("LevelModeFree", (0, 100), (480, 70), GREEN, "Free Mode", [call("#LevelCanvas", "LevelSelecionHandler.FreeMode")], 30),
            button("LevelModeScenario", (0, 20), (480, 70), BLUE, "Scenario Levels", [call("#LevelCanvas", "LevelSelecionHandler.ChallangeMode", 0)], 30),
            button("LevelModeMobile", (0, -60), (480, 70), BLUE, "Mobile Car Wash", [call("#LevelCanvas", "LevelSelecionHandler.ChallangeMode", 1)], 30),
            button("LevelModeManual", (0, -140), (480, 70), BLUE, "Manual Car Wash", [call("#LevelCanvas", "LevelSelecionHandler.ChallangeMode", 2)], 30),
            button("LevelModesBack", (0, -205), (200, 44), GREY, "Back", [call("#LevelModesToggle", "PanelToggle.Hide")], 24),
        ])], active=False)
    return obj("LevelCanvas", [{"type": "Canvas", "sortingOrder": 2}, {"type": "SendScreenEvent", "ScreenName": "LevelSelection"},
                               {"type": "LevelSelecionHandler", "Levels": ["#Grid0", "#Grid1", "#Grid2"], "Modes": "#LevelModes", "loading": "#Loading"}], [
        obj("LevelBackground", [full(), image([0.08, 0.22, 0.38, 1])]),
        text("LevelTitle", (0, -50), (600, 60), "Select Level", 44, GOLD, amin=(0.5, 1)),
        button("LevelBack", (100, -50), (160, 64), GREY, "Back", [call(GARAGE, "DogSelectionManager.BackFromLevelScreen")], 30, amin=(0, 1)),
        coin_box("LevelCoins", (-140, -50), (1, 1), "LevelCoinText"),
        button("LevelChangeMode", (-140, -125), (230, 50), BLUE, "Change Mode", [call("#LevelModesToggle", "PanelToggle.Show")], 24, amin=(1, 1)),
        grid(0, 1, 25, "Scenario Levels"),
        grid(1, 27, 10, "Mobile Car Wash"),
        grid(2, 37, 10, "Manual Car Wash"),
        hint,
        modes,
    ], active=False, layer="UI")


def loading_canvas():
    return obj("LoadingCanvas", [{"type": "Canvas", "sortingOrder": 10}], [
        # The loading screen: the bar fills at its own pace, and showing it lets a game that was
        # left paused (Home from the time-up dialog) run again in the next scene.
        obj("Loading", [full(), image([0.06, 0.09, 0.16, 1]), {"type": "Loading", "m_Text": "#LoadingTitle/Text"},
                        {"type": "SceneLoader", "screen": "#Loading"}, {"type": "Adscaller_Vq"}], [
            obj("LoadingTitle", [rect((0, 60), (600, 64)), {"type": "Text", "text": "Loading...", "fontSize": 46}]),
            obj("LoadingBar", [rect((0, -40), (600, 28)), image([0, 0, 0, 0.6]), {"type": "FilledLoading", "endpoint": 540}], [
                obj("LoadingFill", [image([0.3, 0.8, 1, 1], fillMethod="Horizontal", fillAmount=0)])]),
        ], active=False),
    ], layer="UI")


def keys():
    def panel(p, back):
        return {"panel": p, "back": back}
    return obj("Keys", [{"type": "DesktopKeys", "keyHelp": "#KeyHelpOverlay", "panels": [
        panel("#ModeSelection", "#ModeSelectionBack/Button"),
        panel("#Modes", "#ModesBack/Button"),
        panel("#DailyReward", "#DailyClose/Button"),
        panel("#CoinStore", "#StoreClose/Button"),
        panel("#SettingsPanel", "#SettingsBack/Button"),
        panel("#ExitDialog", "#ExitNo/Button"),
        panel("#GarageCanvas", "#GarageBack/Button"),
        panel("#NotCash", "#NotCashClose/Button"),
        panel("#LevelCanvas", "#LevelBack/Button"),
        panel("#LevelModes", "#LevelModesBack/Button"),
        panel("#PrivacyDialog", None),
    ]}])


def managers():
    specs = [{"Values": bars(t, f, m)} for (_, t, f, m, _) in VEHICLES]
    return obj("Menu", [
        {"type": "MainMenuManager", "soundOn": "#UnmuteButton", "soundOff": "#MuteButton", "ExitDialog": "#ExitDialog",
         "settingPannel": "#SettingsPanel", "Modes": "#Modes", "ModeSelection": "#ModeSelection", "rewarded": "#Rewarded",
         "dailyreward": "#DailyReward", "volume_value": "#VolumeSlider/Slider", "CoinText": "#MenuCoinText/Text",
         "lMark": "#LowMark", "MMark": "#MediumMark", "HMark": "#HighMark",
         "arrow": "#ArrowMark", "stering": "#WheelMark", "tild": "#TiltMark", "PrivacyDialog": "#PrivacyDialog",
         # The links: empty until the game has pages of its own to point at.
         "websiteUrl": "", "moreGamesUrl": "", "storeDetailsUrl": "", "appId": "org.washtown.game",
         "dayCoins": [1000, 2000, 0, 10000, 0, 25000, 0], "dayVehicles": [-1, -1, 5, -1, 4, -1, 12]},
        {"type": "DogSelectionManager",
         "selectedDogArray": ["#Show%02d" % i for i in range(len(VEHICLES))],
         "Prices": [v[4] for v in VEHICLES],
         "SpecificationValue": specs,
         "names": [v[0] for v in VEHICLES],
         "sp_bar": ["#BarSpeed", "#BarAcceleration", "#BarHandling"],
         "DirtModeVehicle": DIRT_LIST,
         "nextBtn": "#NextVehicle", "backBtn": "#PreviousVehicle", "nextDirt": "#NextDirt", "beckDirt": "#PreviousDirt",
         "MainNextBack": "#MainNextBack", "DirtNextBack": "#DirtNextBack",
         "dogSelectionCanvas": "#GarageCanvas", "menuCanvas": "#MenuCanvas", "levelSelectionCanvas": "#LevelCanvas",
         "Env": "#Showroom", "lockSprite": "#LockSprite", "PriceText": "#PriceText/Text", "Play": "#GaragePlay",
         "unlockPlayerButton": "#BuyButton", "notCash": "#NotCash", "successPannel": "#SuccessPanel", "LOADING": "#Loading",
         "coinText": "#GarageCoinText/Text", "ls_cointext": "#LevelCoinText/Text", "HandImage": "#HandImage",
         "HandArrow": "#HandArrow", "nameText": "#VehicleName/Text"},
    ])


def toggles():
    return [
        obj("ModeSelectionToggle", [{"type": "PanelToggle", "panel": "#ModeSelection"}]),
        obj("ModesToggle", [{"type": "PanelToggle", "panel": "#Modes"}]),
        obj("DailyPanelToggle", [{"type": "PanelToggle", "panel": "#DailyReward"}]),
        obj("LevelModesToggle", [{"type": "PanelToggle", "panel": "#LevelModes"}]),
    ]


# The icon drawn at the left of each button, from tools/make_icons.py's atlas, by button id.
BUTTON_ICONS = {
    "VideoCoins": "video", "PlayButton": "play", "SettingsButton": "settings", "RateButton": "star",
    "MoreGamesButton": "games", "WebsiteButton": "globe", "QuitButton": "power", "TutorialPlay": "book",
    "StoreFaceStore": "coin", "StoreFaceFree": "gift", "StoreFaceVideos": "video", "StoreClose": "close",
    "Offer1Watch": "video", "Offer2Watch": "video", "Offer3Watch": "video", "FreeCoinsClaim": "gift",
    "MenuPromoPlay": "play", "MoreAppsButton": "games", "MoreAppsClose": "close",
    "ModeFree": "car", "ModeLevels": "flag", "ModeSelectionBack": "back",
    "ModeScenario": "flag", "ModeMobile": "van", "ModeManual": "sponge", "ModesBack": "back",
    "MuteButton": "mute", "UnmuteButton": "sound", "QualityLow": "low", "QualityMedium": "medium",
    "QualityHigh": "high", "ControlsArrows": "arrows", "ControlsWheel": "wheel", "ControlsTilt": "tilt",
    "PrivacyButton": "shield", "SettingsBack": "back", "DailyClaim": "gift", "DailyDouble": "video",
    "DailyClose": "close", "ConsentMore": "book", "ConsentAccept": "check", "PolicyAccept": "check",
    "ExitYes": "check", "ExitNo": "close", "GarageBack": "back", "GaragePlay": "play", "BuyButton": "cart",
    "NotCashClose": "check", "NotCashVideo": "video", "LevelBack": "back", "LevelChangeMode": "swap",
    "LevelModeFree": "car", "LevelModeScenario": "flag", "LevelModeMobile": "van", "LevelModeManual": "sponge",
    "LevelModesBack": "back",
}


def icons(objects):
    """Puts each listed button's icon at its left and moves its label over to the right of it."""
    sys.path.insert(0, os.path.join(ROOT, "tools"))
    from make_icons import cell_rect

    def walk(o):
        name = BUTTON_ICONS.get(o.get("id"))
        if name:
            size = next(c["sizeDelta"] for c in o["components"] if c["type"] == "RectTransform")
            side = min(size[1] * 0.7, 44)
            low, high = cell_rect(name)
            icon = obj(o["id"] + "Icon", [rect((side / 2 + 10, 0), (side, side), (0, 0.5)),
                                         image(WHITE, sprite="ui/icons.png", sourceMin=low, sourceMax=high,
                                               raycastTarget=False)])
            label = o["children"][0]
            label["components"].insert(0, {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "anchoredPosition": [side / 2 + 5, 0], "sizeDelta": [-(side + 10), 0]})
            o["children"].insert(1, icon)
        for child in o.get("children", []):
            walk(child)

    for o in objects:
        walk(o)
    return objects


def main():
    scene = {"objects": icons([
        {"id": "SoundManager", "template": "services/SoundManager"},
        ad_layer(),
        showroom(),
        menu_canvas(),
        garage_canvas(),
        level_canvas(),
        loading_canvas(),
        managers(),
    ] + toggles() + [keys()])}
    header = ("// The menu: the main menu with its settings, privacy, exit and daily-reward dialogs and the coin\n"
              "// store, the garage with its showroom, and the level selection. Written by tools/menu/make_menu.py;\n"
              "// edit that.\n")
    with open(OUT, "w") as f:
        f.write(header)
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
