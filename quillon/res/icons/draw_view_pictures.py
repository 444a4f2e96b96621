#!/usr/bin/python3
"""Draws the map view's correction-link icons, 32 x 32 with transparency:
186 Bluetooth mark, 188 serial cable, 189 network modem, 190 radio mast on
orange, 239 signpost, 243 satellite, 244 globe with radio waves.
Run from anywhere: python3 draw_view_pictures.py
"""
import os

from PIL import Image, ImageDraw

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
INK = (30, 30, 30, 255)


def save(number, draw):
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw(ImageDraw.Draw(img))
    img.save(os.path.join(HERE, "%d.png" % number))


def bluetooth(d):
    d.ellipse([(4, 1), (27, 30)], fill=(0, 90, 200, 255))
    w = (255, 255, 255, 255)
    d.line([(15, 5), (15, 26)], fill=w, width=2)
    d.line([(15, 5), (21, 10), (10, 20)], fill=w, width=2)
    d.line([(15, 26), (21, 21), (10, 11)], fill=w, width=2)


def serial(d):
    d.rectangle([(3, 9), (17, 22)], fill=(120, 120, 130, 255), outline=INK)
    for y in (12, 15, 18):
        d.line([(6, y), (14, y)], fill=INK)
    d.line([(17, 15), (24, 15), (24, 26), (30, 26)], fill=INK, width=2)


def modem(d):
    d.rectangle([(3, 14), (28, 25)], fill=(70, 110, 160, 255), outline=INK)
    for x in (7, 11, 15):
        d.ellipse([(x, 18), (x + 2, 20)], fill=(0, 220, 0, 255))
    d.line([(23, 14), (26, 3)], fill=INK, width=2)
    d.arc([(18, 0), (31, 10)], 200, 340, fill=INK)


def radio(d):
    d.rectangle([(0, 0), (31, 31)], fill=(255, 150, 20, 255))
    d.line([(15, 8), (9, 29)], fill=INK, width=2)
    d.line([(16, 8), (22, 29)], fill=INK, width=2)
    d.line([(11, 21), (20, 21)], fill=INK)
    d.ellipse([(13, 5), (18, 10)], fill=INK)
    d.arc([(7, 1), (24, 16)], 200, 340, fill=INK)


def signpost(d):
    d.line([(15, 3), (15, 30)], fill=(110, 70, 30, 255), width=3)
    d.polygon([(4, 5), (24, 5), (28, 9), (24, 13), (4, 13)], fill=(0, 140, 60, 255), outline=INK)
    d.polygon([(27, 15), (7, 15), (3, 19), (7, 23), (27, 23)], fill=(0, 90, 200, 255), outline=INK)


def satellite(d):
    d.rectangle([(12, 12), (19, 19)], fill=(200, 200, 210, 255), outline=INK)
    d.rectangle([(1, 13), (10, 18)], fill=(30, 60, 160, 255), outline=INK)
    d.rectangle([(21, 13), (30, 18)], fill=(30, 60, 160, 255), outline=INK)
    d.line([(15, 19), (15, 26)], fill=INK)
    d.arc([(10, 22), (20, 31)], 20, 160, fill=INK)


def globe(d):
    d.ellipse([(3, 9), (23, 29)], fill=(40, 130, 220, 255), outline=INK)
    d.line([(3, 19), (23, 19)], fill=INK)
    d.ellipse([(9, 9), (17, 29)], outline=INK)
    d.arc([(17, 0), (31, 14)], 270, 360, fill=INK, width=2)
    d.arc([(21, 4), (31, 10)], 270, 360, fill=INK, width=2)


for number, draw in ((186, bluetooth), (188, serial), (189, modem), (190, radio), (239, signpost),
                     (243, satellite), (244, globe)):
    save(number, draw)
