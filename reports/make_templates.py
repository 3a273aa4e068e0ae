#!/usr/bin/env python3
"""Writes the report templates this program ships: the title page fot.rtf and the
consumption analysis otch4.rtf, the ventilation reports otch12.rtf, otch15.rtf and otch16.rtf in form/, Form1/ (14 pt) and Form2/ (12 pt), and the
example primer.rtf in form/.

The templates are plain RTF in code page 1251 (Cyrillic as \\'xx, anything beyond it
as \\uN?), Times New Roman. Each marker of a report's fill script stands once, in
fill order, in a group of its own ({1*}); a table's marker is alone in the top-left
data cell; no other "*" appears in the text. tests/support/report_templates.h checks
a template against its script.

Usage: reports/make_templates.py <repository folder>
"""
import sys


def esc(text):
    out = []
    for ch in text:
        if ch in '\\{}':
            out.append('\\' + ch)
        elif ord(ch) < 128:
            out.append(ch)
        elif ch == '\u00a0':
            out.append('\\~')
        else:
            try:
                out.append("\\'%02x" % ch.encode('cp1251')[0])
            except UnicodeEncodeError:
                n = ord(ch)
                out.append('\\u%d?' % (n if n < 32768 else n - 65536))
    return ''.join(out)


def document(title, body):
    return ("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\n"
            "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}"
            "{\\f1\\fswiss\\fprq2\\fcharset204 Arial;}}\n"
            "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;}\n"
            "{\\info{\\title " + esc(title) + "}}\n"
            "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134\n"
            + body + "}\n")


def para(rtf, pt, align='\\ql', fmt='', space=''):
    """A paragraph of ready RTF content at `pt` points."""
    return '\\pard\\plain%s%s\\f0\\fs%d%s %s\\par\n' % (align, space, pt * 2, fmt, rtf)


def marker(m, fmt=''):
    """A marker as a run of its own."""
    return '{%s%s%s}' % (fmt, ' ' if fmt else '', m)


def table_row(cells, pt, edges, fmt=''):
    border = ''.join('\\clbrdr%s\\brdrs\\brdrw10' % side for side in 'tlbr')
    row = '\\trowd\\trgaph108\\trleft0' + ''.join(border + '\\cellx%d' % e for e in edges) + '\n'
    for c in cells:
        row += '\\pard\\plain\\intbl\\qc\\f0\\fs%d%s %s\\cell\n' % (pt * 2, fmt, c)
    return row + '\\row\n'


def title_page(pt):
    big = pt + 6
    b = para(esc('Энергетическое обследование зданий'), pt, '\\qc', '', '\\sa120')
    b += para('', pt, '\\qc', '', '\\sb2400')
    b += para(esc('ОТЧЕТ'), big, '\\qc', '\\b', '\\sa240')
    b += para(esc('о результатах энергетического обследования здания'), pt, '\\qc', '', '\\sa120')
    b += para(esc('и энергосберегающих мероприятиях'), pt, '\\qc', '', '\\sa1200')
    b += para(esc('Объект обследования:'), pt, '\\qc', '', '\\sa120')
    b += para(marker('1*'), big, '\\qc', '\\b', '\\sa2400')  # the object's name
    b += para(esc('Отчет содержит: классификацию здания по энергетической эффективности, '
                  'анализ потребления тепловой энергии, описание энергосберегающих мероприятий '
                  'и их технико-экономическую оценку.'), pt, '\\qj', '', '\\sa120')
    return document('Титульный лист отчета', b)


def example(pt):
    """Every kind of fill step once: markers 1*-3*, a table 4*, a list 5*, a picture 6*, 7*."""
    b = para(esc('Пример отчета'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Объект: ') + marker('1*', '\\b'), pt, space='\\sa120')
    b += para(esc('Отапливаемая площадь: ') + marker('2*') + esc(' м²'), pt, space='\\sa120')
    b += para(esc('Удельная тепловая характеристика: ') + marker('3*') + esc(' ккал/(м³·ч·°С)'), pt, space='\\sa120')
    b += para(esc('Потребление тепловой энергии по месяцам'), pt, '\\qc', '\\b', '\\sb120\\sa120')
    edges = [3000, 6000, 9000]
    b += table_row([esc('Месяц'), esc('Норматив, Гкал'), esc('Факт, Гкал')], pt, edges, '\\b')
    b += table_row([marker('4*'), '', ''], pt, edges)
    b += para(esc('Мероприятия:'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('5*'), pt)
    b += para(esc('Диаграмма потребления:'), pt, fmt='\\b', space='\\sb120\\sa120')
    b += para(marker('6*'), pt, '\\qc')
    b += para(esc('Экономия тепловой энергии: ') + marker('7*') + esc(' Гкал в год'), pt, space='\\sb240')
    return document('Пример отчета', b)


def analysis(pt):
    """The consumption-analysis report otch4.rtf: markers 01* ... 15*, the monthly
    table walked from 06*, the two charts 07* and 08*, the findings 15* numbered from 3."""
    sp = '\\sa120'
    b = para(esc('Анализ потребления тепловой энергии'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Исходные данные'), pt, fmt='\\b', space=sp)
    b += para(esc('Расчетная температура наружного воздуха: ') + marker('01*') + esc(' °С'), pt, space=sp)
    b += para(esc('Расчетный расход теплоносителя: ') + marker('011*') + esc(' т/ч'), pt, space=sp)
    b += para(esc('Средняя температура наружного воздуха за отопительный период: ') + marker('02*') + esc(' °С'),
              pt, space=sp)
    b += para(esc('Расчетная температура внутреннего воздуха: ') + marker('03*') + esc(' °С'), pt, space=sp)
    b += para(esc('Продолжительность отопительного периода: ') + marker('04*') + esc(' сут'), pt, space=sp)
    b += para(esc('Градусо-сутки отопительного периода: ') + marker('05*') + esc(' °С·сут'), pt, space=sp)
    b += para(esc('Потребление тепловой энергии по месяцам (строки: средняя температура наружного воздуха, °С; '
                  'расчетно-нормативное потребление, Гкал; фактическое потребление, Гкал)'),
              pt, '\\qc', '\\b', '\\sb120\\sa120')
    edges = [930 * (i + 1) for i in range(10)]
    cell = max(pt - 4, 9)
    months = ['Янв.', 'Февр.', 'Март', 'Апр.', 'Май', 'Сент.', 'Окт.', 'Нояб.', 'Дек.', 'Итого']
    b += table_row([esc(m) for m in months], cell, edges, '\\b')
    b += table_row([marker('06*')] + [''] * 9, cell, edges)
    b += table_row([''] * 10, cell, edges)
    b += table_row([''] * 10, cell, edges)
    b += para(esc('Динамика потребления тепловой энергии по месяцам:'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('07*'), pt, '\\qc')
    b += para(esc('Нормативное потребление в зависимости от температуры внутреннего воздуха:'), pt, fmt='\\b',
              space='\\sb240\\sa120')
    b += para(marker('08*'), pt, '\\qc')
    b += para(esc('Результаты анализа'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(esc('Фактическое потребление тепловой энергии за отопительный период: ') + marker('1*') + esc(' Гкал'),
              pt, space=sp)
    b += para(esc('Расчетно-нормативное потребление тепловой энергии: ') + marker('2*') + esc(' Гкал'), pt, space=sp)
    b += para(esc('Перерасход тепловой энергии: ') + marker('3*') + esc(' Гкал, или ') + marker('31*') + esc(' %'),
              pt, space=sp)
    b += para(esc('Расчетно-максимальная нагрузка на отопление: ') + marker('5*') + esc(' Гкал/ч'), pt, space=sp)
    b += para(esc('Удельная отопительная характеристика фактическая: ') + marker('6*')
              + esc(' ккал/(м³·ч·°С), или ') + marker('61*') + esc(' Вт/(м³·°С)'), pt, space=sp)
    b += para(esc('Удельная отопительная характеристика расчетно-нормативная: ') + marker('7*')
              + esc(' ккал/(м³·ч·°С), или ') + marker('71*') + esc(' Вт/(м³·°С)'), pt, space=sp)
    b += para(esc('Потенциал экономии от разрегулирования системы отопления: ') + marker('8*') + esc(' %'),
              pt, space=sp)
    b += para(esc('Потенциал экономии от регулирования подачи тепла: ') + marker('9*')
              + esc(' % (температура внутреннего воздуха расчетная ') + marker('91*') + esc(' °С, эффективная ')
              + marker('92*') + esc(' °С; температура наружного воздуха расчетная ') + marker('93*')
              + esc(' °С, средняя ') + marker('94*') + esc(' °С)'), pt, space=sp)
    b += para(esc('Общий потенциал экономии тепловой энергии: ') + marker('10*') + esc(' %'), pt, space=sp)
    b += para(esc('Отклонение фактической удельной характеристики от нормативной: ') + marker('11*')
              + esc(' %; класс энергетической эффективности здания: ') + marker('12*', '\\b'), pt, space=sp)
    b += para(esc('Выводы'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(esc('1. Потенциал экономии тепловой энергии при наладке и регулировании системы отопления составляет ')
              + marker('14*') + esc(' %.'), pt, '\\qj', space=sp)
    b += para(esc('2. Снижение температуры внутреннего воздуха на 1 °С сокращает потребление тепловой энергии '
                  'на ') + marker('14a*') + esc(' Гкал, или ') + marker('14b*') + esc(' %, за отопительный период.'),
              pt, '\\qj', space=sp)
    b += para(marker('15*'), pt, '\\qj', space=sp)
    return document('Анализ потребления тепловой энергии', b)


def hot_water(pt):
    """The hot-water report: the 3 x 7 table 1* (filled column by column), charts 2*, 3*."""
    small = max(pt - 3, 9)
    b = para(esc('Расчет системы горячего водоснабжения'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Нормативное и фактическое потребление горячей воды и тепловой энергии '
                  'на горячее водоснабжение за отчетный период'), pt, '\\qj', '', '\\sa120')
    edges = [1900 + 1060 * k for k in range(8)]
    b += table_row([esc(c) for c in ('', 'Расход воды, л/ч', 'Расход воды в сутки, т',
                                     'Расход воды за период, т', 'Расход тепла, ккал/ч',
                                     'Расход тепла в сутки, Гкал', 'Расход тепла за период, Гкал',
                                     'Экономия тепла, Гкал')], small, edges, '\\b')
    b += table_row([esc('Фактическое потребление'), marker('1*'), '', '', '', '', '', ''], small, edges)
    b += table_row([esc('По среднему тепловому потоку')] + [''] * 7, small, edges)
    b += table_row([esc('По расчетно-максимальной нагрузке')] + [''] * 7, small, edges)
    b += para(esc('Потребление тепловой энергии на ГВС по месяцам: норматив по среднему тепловому потоку '
                  'и факт'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('2*'), pt, '\\qc')
    b += para(esc('Потребление тепловой энергии на ГВС по месяцам: норматив по расчетно-максимальной '
                  'нагрузке и факт'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('3*'), pt, '\\qc')
    return document('Расчет системы ГВС', b)


def ventilation(pt):
    """The ventilation report otch12.rtf: markers 1* ... 28*, the variants block 29*
    (4 rows x 8 columns), the differences 291* (3 x 7) and 292* (2 x 7), each walked
    column by column, then 30* ... 321* with the verdict 32*."""
    sp = '\\sa120'
    b = para(esc('Расчет и анализ системы вентиляции'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Исходные данные'), pt, fmt='\\b', space=sp)
    lines = [('Объем здания: ', '1*', ' м³'), ('Площадь отапливаемых помещений: ', '2*', ' м²'),
             ('Площадь помещений с основным пребыванием людей: ', '3*', ' м²'),
             ('Средняя высота помещений: ', '4*', ' м'),
             ('Количество людей (периодическое пребывание): ', '5*', ' чел.'),
             ('Среднее количество людей (кратковременное пребывание): ', '6*', ' чел.'),
             ('Характер деятельности человека: ', '7*', ''), ('Расположение объекта: ', '8*', ''),
             ('Расчетная температура наружного воздуха: ', '9*', ' °С'),
             ('Температура внутреннего воздуха: ', '10*', ' °С'),
             ('Средняя температура наружного воздуха за отопительный период: ', '11*', ' °С'),
             ('Продолжительность отопительного периода: ', '12*', ' сут'),
             ('Количество рабочих дней в отопительном периоде: ', '13*', ' сут'),
             ('Кратность воздухообмена: ', '14*', ' 1/ч'),
             ('Количество часов работы вентиляционной системы в сутки: ', '15*', ' ч'),
             ('Расчетная нагрузка на вентиляцию по договору: ', '16*', ' Гкал/ч'),
             ('Удельная вентиляционная характеристика: ', '17*', ' ккал/(м³·ч·°С)'),
             ('Производительность вентустановок по теплу: ', '18*', ' Гкал/ч'),
             ('Производительность вентустановок по воздуху: ', '19*', ' м³/ч')]
    for text, m, unit in lines:
        b += para(esc(text) + marker(m) + esc(unit), pt, space=sp)
    b += para(esc('Результаты расчета'), pt, fmt='\\b', space='\\sb240\\sa120')
    lines = [('Расход воздуха по кратности воздухообмена: ', '20*', ' м³/ч'),
             ('Расход воздуха по количеству людей: ', '21*', ' м³/ч'),
             ('Расход воздуха по рабочей площади на человека: ', '22*', ' м³/ч'),
             ('Расчетная нагрузка по удельной вентиляционной характеристике: ', '23*', ' Гкал/ч'),
             ('Объем приточного воздуха по удельной характеристике: ', '24*', ' м³/ч'),
             ('Объем приточного воздуха по концентрации СО2: ', '25*', ' м³/ч'),
             ('Потребление тепла за отопительный период: ', '26*', ' Гкал'),
             ('Расчетная мощность калорифера: ', '27*', ' кВт'),
             ('Мощность калорифера при объеме приточного воздуха по концентрации СО2: ', '28*', ' кВт')]
    for text, m, unit in lines:
        b += para(esc(text) + marker(m) + esc(unit), pt, space=sp)
    cell = max(pt - 4, 8)
    b += para(esc('Сравнение вариантов подачи приточного воздуха'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    edges = [1700 + 980 * i for i in range(9)]
    head = ['Вариант', 'Уд. вент. хар-ка', 'Нагрузка, Гкал/ч', 'Мощность калорифера, кВт',
            'Приточный воздух, м³/ч', 'Рециркуляция, м³/ч', 'Общий воздух, м³/ч', 'Расход воды, т/ч',
            'Тепло за период, Гкал']
    b += table_row([esc(h) for h in head], cell, edges, '\\b')
    rows = ['Вентустановки', 'По уд. характеристике', 'Рекомендуемый', 'Оптимальный (по СО2)']
    for i, r in enumerate(rows):
        b += table_row([esc(r), marker('29*') if i == 0 else ''] + [''] * 7, cell, edges)
    b += para(esc('Разница между вариантами'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    edges = [2200 + 1040 * i for i in range(8)]
    head = ['Сравнение', 'Мощность калорифера, кВт', 'Приточный воздух, м³/ч', 'Приточный воздух, %',
            'Общий воздух, м³/ч', 'Общий воздух, %', 'Тепло за период, Гкал', 'Тепло за период, %']
    b += table_row([esc(h) for h in head], cell, edges, '\\b')
    rows = ['Вентустановки — оптимальный', 'По уд. характеристике — по СО2', 'Рекомендуемый — оптимальный']
    for i, r in enumerate(rows):
        b += table_row([esc(r), marker('291*') if i == 0 else ''] + [''] * 6, cell, edges)
    b += para('', pt)
    b += table_row([esc(h) for h in head], cell, edges, '\\b')
    rows = ['Вентустановки — рекомендуемый', 'По уд. характеристике — рекомендуемый']
    for i, r in enumerate(rows):
        b += table_row([esc(r), marker('292*') if i == 0 else ''] + [''] * 6, cell, edges)
    b += para(esc('Выводы'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(esc('Экономия тепла при рекомендуемом объеме приточного воздуха по сравнению с расчетом по удельной '
                  'характеристике: ') + marker('30*') + esc(' Гкал за отопительный период.'), pt, '\\qj', space=sp)
    b += para(esc('Экономия тепла при объеме приточного воздуха по концентрации СО2: ') + marker('31*')
              + esc(' Гкал за отопительный период.'), pt, '\\qj', space=sp)
    b += para(esc('Экономия тепла вентустановок при рекомендуемом объеме приточного воздуха: ') + marker('311*')
              + esc(' Гкал, при оптимальном: ') + marker('312*') + esc(' Гкал за отопительный период.'),
              pt, '\\qj', space=sp)
    b += para(marker('32*'), pt, '\\qj', space=sp)
    b += para(esc('Разница фактического потребления и потребления при рекомендуемом объеме приточного воздуха: ')
              + marker('321*') + esc(' Гкал.'), pt, '\\qj', space=sp)
    return document('Вентиляция', b)


def auto_control(pt):
    """The automatic-control measure report otch16.rtf: markers 1* ... 17*, the cost
    lines 52* ... 58*, the economics 69* ... 74* and the cash-flow chart 75*."""
    sp = '\\sa120'
    b = para(esc('Мероприятие В2. Внедрение системы автоматического управления с установкой смесительного узла'),
             pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Вентиляционная установка: ') + marker('1*', '\\b'), pt, space=sp)
    b += para(esc('Производительность по теплу: ') + marker('2*') + esc(' Гкал/ч, по воздуху: ') + marker('3*')
              + esc(' м³/ч.'), pt, space=sp)
    b += para(esc('Работа установки: ') + marker('4*') + esc(' дней по ') + marker('5*') + esc(' ч в сутки.'),
              pt, space=sp)
    b += para(esc('Система автоматического управления со смесительным узлом регулирует температуру приточного '
                  'воздуха по температуре наружного воздуха; ожидаемое снижение производительности калорифера '
                  'составляет ') + marker('6*') + esc(' %.'), pt, '\\qj', space=sp)
    b += para(esc('Расчетная температура наружного воздуха ') + marker('7*') + esc(' °С, температура внутреннего '
                  'воздуха ') + marker('8*') + esc(' °С, средняя температура отопительного периода ') + marker('9*')
              + esc(' °С.'), pt, space=sp)
    b += para(esc('Снижение производительности, %: ') + marker('10*'), pt, space=sp)
    b += para(esc('Потребление тепла установкой за период до внедрения: ') + marker('11*') + esc(' Гкал.'), pt,
              space=sp)
    b += para(esc('Экономия тепловой энергии за период: ') + marker('12*') + esc(' Гкал.'), pt, space=sp)
    b += para(esc('При снижении на ') + marker('13*') + esc(' % и тарифе ') + marker('14*')
              + esc(' руб./Гкал экономия составит ') + marker('15*') + esc(' руб., или ') + marker('16*')
              + esc(' Гкал за период для установки ') + marker('17*') + esc('.'), pt, '\\qj', space=sp)
    b += para(esc('Капитальные затраты'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    edges = [6000, 9300]
    b += table_row([esc('Статья затрат'), esc('Стоимость, руб.')], pt, edges, '\\b')
    rows = [('Проектирование (вкл. разработку ПО)', '52*'), ('Система автоматического управления', '53*')]
    for text, m in rows:
        b += table_row([esc(text), marker(m)], pt, edges)
    b += table_row([esc('Смесительный узел ') + marker('531*'), marker('54*')], pt, edges)
    rows = [('Кабельная продукция', '55*'), ('Строительно-монтажные работы', '56*'),
            ('Пусконаладочные работы', '57*'), ('ИТОГО', '58*')]
    for text, m in rows:
        b += table_row([esc(text), marker(m)], pt, edges)
    b += para(esc('Технико-экономическая оценка'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    lines = [('Капитальные затраты: ', '69*', ' тыс. руб.'), ('Затраты на внедрение: ', '70*', ' тыс. руб.'),
             ('Экономия тепловой энергии: ', '71*', ' Гкал в год'),
             ('Экономия в денежном выражении: ', '72*', ' тыс. руб. в год'),
             ('Простой срок окупаемости: ', '73*', ' лет'),
             ('Срок окупаемости с учетом роста тарифов: ', '74*', ' лет')]
    for text, m, unit in lines:
        b += para(esc(text) + marker(m) + esc(unit), pt, space=sp)
    b += para(esc('Денежный поток мероприятия:'), pt, fmt='\\b', space='\\sb120\\sa120')
    b += para(marker('75*'), pt, '\\qc')
    return document('Мероприятие_В2', b)


def vav(pt):
    """The VAV measure report otch15.rtf: markers 1* ... 10*, the before/after block 11*
    (2 rows x 3 columns), 12* ... 15*, the equipment table 50* growing below its row
    with the total row under it, the drives' costs 511* ... 68*, the economics
    69* ... 74* and the cash-flow chart 75*."""
    sp = '\\sa120'
    b = para(esc('Мероприятие В1. Организация режимов работы вентиляционной установки с переменным расходом '
                  'воздуха (VAV-система)'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Вентиляционная установка: ') + marker('1*', '\\b'), pt, space=sp)
    b += para(esc('Производительность по теплу: ') + marker('2*') + esc(' Гкал/ч, по воздуху: ') + marker('3*')
              + esc(' м³/ч.'), pt, space=sp)
    b += para(esc('Работа установки: ') + marker('4*') + esc(' дней по ') + marker('5*') + esc(' ч в сутки.'),
              pt, space=sp)
    b += para(esc('Частотные преобразователи вентиляторов и регуляторы переменного расхода изменяют подачу воздуха '
                  'по потребности помещений; снижение производительности установки составляет ') + marker('6*')
              + esc(' %.'), pt, '\\qj', space=sp)
    b += para(esc('Расчетная температура наружного воздуха ') + marker('7*') + esc(' °С, температура внутреннего '
                  'воздуха ') + marker('8*') + esc(' °С, средняя температура отопительного периода ') + marker('9*')
              + esc(' °С.'), pt, space=sp)
    b += para(esc('Годовое потребление тепла установкой до внедрения: ') + marker('10*') + esc(' Гкал.'), pt,
              space=sp)
    cell = max(pt - 2, 8)
    edges = [2200, 4600, 7000, 9400]
    b += table_row([esc(h) for h in ('', 'Производительность по теплу, Гкал/ч', 'Производительность по воздуху, м³/ч',
                                     'Годовое потребление тепла, Гкал')], cell, edges, '\\b')
    b += table_row([esc('До внедрения'), marker('11*'), '', ''], cell, edges)
    b += table_row([esc('После внедрения'), '', '', ''], cell, edges)
    b += para(esc('Экономия тепловой энергии: ') + marker('12*') + esc(' Гкал в год.'), pt, space='\\sb120\\sa120')
    b += para(esc('При тарифе ') + marker('13*') + esc(' руб./Гкал экономия составит ') + marker('14*')
              + esc(' руб. в год (') + marker('15*') + esc(' Гкал).'), pt, '\\qj', space=sp)
    b += para(esc('Оборудование VAV-системы установки ') + marker('49*'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    edges = [5000, 6400, 7900, 9400]
    b += table_row([esc(h) for h in ('Наименование', 'Кол-во, шт.', 'Цена, руб.', 'Стоимость, руб.')], cell, edges,
                   '\\b')
    b += table_row([marker('50*'), '', '', ''], cell, edges)
    b += table_row([esc('Итого'), '', '', ''], cell, edges, '\\b')
    b += para(esc('Затраты на оборудование VAV-системы: ') + marker('51*') + esc(' тыс. руб.'), pt,
              space='\\sb120\\sa120')
    lines = ['Проектирование (включая разработку МО, ПО)', 'Преобразователь частоты', 'Шкаф силовой (управления)',
             'Кабельная продукция', 'Строительно-монтажные работы', 'Пусконаладочные работы']
    edges = [6000, 9400]
    for heading, drive, first, total in (('Затраты по установке ЧРП на приточную установку', '511*', 52, '58*'),
                                         ('Затраты по установке ЧРП на вытяжную установку', '611*', 62, '68*')):
        b += para(esc(heading), pt, '\\qc', '\\b', '\\sb240\\sa120')
        b += para(esc('ЧРП: ') + marker(drive), pt, space=sp)
        b += table_row([esc('Статья затрат'), esc('Стоимость, руб.')], cell, edges, '\\b')
        for i, text in enumerate(lines):
            b += table_row([esc(text), marker('%d*' % (first + i))], cell, edges)
        b += table_row([esc('ИТОГО'), marker(total)], cell, edges, '\\b')
    b += para(esc('Технико-экономическая оценка'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    lines = [('Капитальные затраты: ', '69*', ' тыс. руб.'), ('Затраты на внедрение: ', '70*', ' тыс. руб.'),
             ('Экономия тепловой энергии: ', '71*', ' Гкал в год'),
             ('Экономия в денежном выражении: ', '72*', ' тыс. руб. в год'),
             ('Простой срок окупаемости: ', '73*', ' лет'),
             ('Срок окупаемости с учетом роста тарифов: ', '74*', ' лет')]
    for text, m, unit in lines:
        b += para(esc(text) + marker(m) + esc(unit), pt, space=sp)
    b += para(esc('Денежный поток мероприятия:'), pt, fmt='\\b', space='\\sb120\\sa120')
    b += para(marker('75*'), pt, '\\qc')
    return document('Мероприятие_В1', b)


def write(path, text):
    with open(path, 'w', newline='\r\n', encoding='ascii') as f:
        f.write(text)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    for folder, pt in (('form', 14), ('Form1', 14), ('Form2', 12)):
        write('%s/%s/fot.rtf' % (root, folder), title_page(pt))
        write('%s/%s/otch4.rtf' % (root, folder), analysis(pt if folder != 'form' else 12))
        write('%s/%s/otch13.rtf' % (root, folder), hot_water(pt if folder != 'form' else 12))
        write('%s/%s/otch12.rtf' % (root, folder), ventilation(pt if folder != 'form' else 12))
        write('%s/%s/otch15.rtf' % (root, folder), vav(pt if folder != 'form' else 12))
        write('%s/%s/otch16.rtf' % (root, folder), auto_control(pt if folder != 'form' else 12))
    write('%s/form/primer.rtf' % root, example(12))
