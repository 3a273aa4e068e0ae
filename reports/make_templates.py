#!/usr/bin/env python3
"""Writes the report templates this program ships: the title page fot.rtf and the
report of every subsystem that has one (otch….rtf) in form/, Form1/ (14 pt) and
Form2/ (12 pt), and the example primer.rtf in form/.

The templates are plain RTF in code page 1251 (Cyrillic as \\'xx, anything beyond it
as \\uN?), Times New Roman. Each marker of a report's fill script stands once, in
fill order, in a group of its own ({1*}); a table's marker is alone in the top-left
data cell; no other "*" appears in the text. tests/support/report_templates.h checks
a template against its script.

Usage: reports/make_templates.py <repository folder>
"""
import re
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
            + table_rows_kept(body) + "}\n")


def para(rtf, pt, align='\\ql', fmt='', space='', keep=False):
    """A paragraph of ready RTF content at `pt` points. A bold paragraph is a heading
    or a caption: it stays on the page of what follows it (keep with next), as does
    any paragraph asked to `keep`."""
    if keep or '\\b' in fmt.replace('\\b0', ''):
        space += '\\keepn'
    return '\\pard\\plain%s%s\\f0\\fs%d%s %s\\par\n' % (align, space, pt * 2, fmt, rtf)


def captioned_picture(caption, m, pt, space='\\sb120\\sa120'):
    """A picture under its bold caption as one paragraph kept whole (the caption, a
    line break, the picture marker): a caption paragraph of its own may end a page with
    its picture on the next, keep-with-next or not, in a long document."""
    return '\\pard\\plain\\ql%s\\keep\\f0\\fs%d {\\b %s}\\line %s\\par\n' % (space, pt * 2, esc(caption), marker(m))


def marker(m, fmt=''):
    """A marker as a run of its own."""
    return '{%s%s%s}' % (fmt, ' ' if fmt else '', m)


def table_row(cells, pt, edges, fmt=''):
    border = ''.join('\\clbrdr%s\\brdrs\\brdrw10' % side for side in 'tlbr')
    # A row never breaks across pages (trkeep): its lines stay beside their label.
    row = '\\trowd\\trkeep\\trgaph108\\trleft0' + ''.join(border + '\\cellx%d' % e for e in edges) + '\n'
    for c in cells:
        row += '\\pard\\plain\\intbl\\keepn\\qc\\f0\\fs%d%s %s\\cell\n' % (pt * 2, fmt, c)
    return row + '\\row\n'


def table_rows_kept(body):
    """Every row of a table but its last keeps with the next one, so a table short
    enough for a page is not split (a longer one still breaks where it must)."""
    out, pos = '', 0
    for m in re.finditer(r'\\trowd.*?\\row\n', body, re.S):
        row = m.group(0)
        if not body.startswith('\\trowd', m.end()):
            row = row.replace('\\intbl\\keepn', '\\intbl')
        out += body[pos:m.start()] + row
        pos = m.end()
    return out + body[pos:]


def payback_block(pt, sp, with_capital=False):
    """The technical-economic end of a measure report: the costs 69* (optional) and
    70*, the saving 71*, 72*, the paybacks 73*, 74* and the cash-flow chart 75*."""
    b = para(esc('Технико-экономическая оценка'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    lines = [('Затраты на внедрение: ', '70*', ' тыс. руб.'), ('Экономия тепловой энергии: ', '71*', ' Гкал в год'),
             ('Экономия в денежном выражении: ', '72*', ' тыс. руб. в год'),
             ('Простой срок окупаемости: ', '73*', ' лет'),
             ('Срок окупаемости с учетом роста тарифов: ', '74*', ' лет')]
    if with_capital:
        lines.insert(0, ('Капитальные затраты: ', '69*', ' тыс. руб.'))
    for text, m, unit in lines:
        b += para(esc(text) + marker(m) + esc(unit), pt, space=sp)
    b += captioned_picture('Денежный поток мероприятия:', '75*', pt)
    return b


def alternatives_note(pt, sp):
    """The hot-water measures Г1, Г2 and Г3 each save on the building's hot-water heat:
    a reader must not add their savings up. Each document names its own base (the
    line of 25*), which the user may have taken differently in each measure, so the
    note claims no common figure."""
    return para(esc('Мероприятия Г1, Г2 и Г3 — альтернативные варианты снижения потребления тепловой энергии '
                    'на ГВС здания, поэтому их экономия не суммируется. Базовое потребление этого мероприятия и '
                    'способ его расчета указаны выше.'), pt, '\\qj', space=sp)


def title_page(pt):
    big = pt + 6
    b = para(esc('Энергетическое обследование зданий'), pt, '\\qc', '', '\\sa120')
    b += para('', pt, '\\qc', '', '\\sb2400')
    b += para(esc('ОТЧЕТ'), big, '\\qc', '\\b', '\\sa240')
    b += para(esc('о результатах энергетического обследования здания'), pt, '\\qc', '', '\\sa120')
    b += para(esc('и энергосберегающих мероприятиях'), pt, '\\qc', '', '\\sa1200')
    b += para(esc('Объект обследования:'), pt, '\\qc', '', '\\sa120')
    b += para(marker('1*'), big, '\\qc', '\\b', '\\sa2400')  # the object's name
    # What the report joined, named by the assembly: never more than it holds.
    b += para(esc('Отчет содержит: ') + marker('2*'), pt, '\\qj', '', '\\sa120')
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
    b += para(esc('Расход сетевой воды по максимальной нагрузке из фактического потребления (см. результаты анализа): ')
              + marker('011*') + esc(' т/ч'), pt, space=sp)
    b += para(esc('Средняя температура наружного воздуха за отопительный период по климатическим данным: ')
              + marker('02*') + esc(' °С'), pt, space=sp)
    b += para(esc('Расчетная температура внутреннего воздуха: ') + marker('03*') + esc(' °С'), pt, space=sp)
    b += para(esc('Продолжительность отопительного периода года обследования: ') + marker('04*') + esc(' сут'),
              pt, space=sp)
    # Not the audited year's degree-days: its days at the climate's mean temperature.
    b += para(esc('Градусо-сутки по суткам года обследования при средней температуре наружного воздуха по '
                  'климатическим данным: ') + marker('05*') + esc(' °С·сут'), pt, space=sp)
    b += para(esc('Потребление тепловой энергии по месяцам (строки: средняя температура наружного воздуха, °С; '
                  'расчетно-нормативное потребление, Гкал; фактическое потребление, Гкал)'),
              pt, '\\qc', '\\b', '\\sb120\\sa120')
    edges = [930 * (i + 1) for i in range(10)]
    cell = max(pt - 4, 9)
    months = ['Янв.', 'Февр.', 'Март', 'Апр.', 'Май', 'Сент.', 'Окт.', 'Нояб.', 'Дек.', 'За период']
    b += table_row([esc(m) for m in months], cell, edges, '\\b')
    b += table_row([marker('06*')] + [''] * 9, cell, edges)
    b += table_row([''] * 10, cell, edges)
    b += table_row([''] * 10, cell, edges)
    # The period's normative figure is not the sum of the rounded months: say which it is.
    b += para(esc('За период: средняя температура, расчетно-нормативное потребление (фактическое за вычетом '
                  'общего потенциала экономии) и фактическое потребление; месячные значения расчетно-нормативного '
                  'потребления взяты по удельной характеристике, округленной до 0,001, и в сумме могут отличаться '
                  'от значения за период.'), cell, '\\ql', '\\i', '\\sb60\\sa120')
    b += para(esc('Динамика потребления тепловой энергии по месяцам:'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('07*'), pt, '\\qc')
    b += para(esc('Нормативное потребление в зависимости от температуры внутреннего воздуха:'), pt, fmt='\\b',
              space='\\sb240\\sa120')
    b += para(marker('08*'), pt, '\\qc')
    b += para(esc('Результаты анализа'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(esc('Фактическое потребление тепловой энергии за отопительный период: ') + marker('1*') + esc(' Гкал'),
              pt, space=sp)
    b += para(esc('Расчетно-нормативное потребление тепловой энергии (по расчетно-нормативной удельной '
                  'характеристике): ') + marker('2*') + esc(' Гкал'), pt, space=sp)
    b += para(esc('Перерасход тепловой энергии сверх нормативного потребления при авторегулировании (сумма '
                  'месячных превышений, а не разность фактического и расчетно-нормативного потребления): ')
              + marker('3*') + esc(' Гкал, или ') + marker('31*') + esc(' %'), pt, space=sp)
    # The load the consumption gives, not the contract load typed for the audited year.
    b += para(esc('Максимальная нагрузка на отопление по фактическому потреблению (не договорная): ') + marker('5*')
              + esc(' Гкал/ч'), pt, space=sp)
    b += para(esc('Удельная отопительная характеристика фактическая: ') + marker('6*')
              + esc(' ккал/(м³·ч·°С), или ') + marker('61*') + esc(' Вт/(м³·°С)'), pt, space=sp)
    b += para(esc('Удельная отопительная характеристика расчетно-нормативная: ') + marker('7*')
              + esc(' ккал/(м³·ч·°С), или ') + marker('71*') + esc(' Вт/(м³·°С)'), pt, space=sp)
    b += para(esc('Потенциал экономии от разрегулирования системы отопления: ') + marker('8*') + esc(' %'),
              pt, space=sp)
    b += para(esc('Потенциал экономии от регулирования подачи тепла: ') + marker('9*')
              + esc(' % (температура внутреннего воздуха расчетная ') + marker('91*') + esc(' °С, эффективная ')
              + marker('92*') + esc(' °С; температура наружного воздуха расчетная ') + marker('93*')
              + esc(' °С, средняя за отопительный период по климатическим данным ') + marker('94*') + esc(' °С)'), pt, space=sp)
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
    b += para(esc('Расход тепла по методам расчета (по среднему тепловому потоку и по расчетно-максимальной '
                  'нагрузке) приведен с коэффициентом 1,2; фактический расход — по данным учета. Фактический '
                  'расход в сутки и в час отнесен к календарным дням учтенных месяцев.'), small, '\\qj',
              space='\\sb60\\sa120')
    b += para(esc('Потребление тепловой энергии на ГВС по месяцам: норматив по среднему тепловому потоку '
                  'и факт'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('2*'), pt, '\\qc')
    b += para(esc('Потребление тепловой энергии на ГВС по месяцам: норматив по расчетно-максимальной '
                  'нагрузке и факт'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('3*'), pt, '\\qc')
    b += para(esc('Месяцы диаграмм — календарные: норматив месяца взят за все его дни (дни отопительного периода '
                  '— по суточному нормативу, остальные — с коэффициентом летнего периода), как и фактическое '
                  'потребление по учету. Норматив за период в таблице взят за количество рабочих дней (при учете '
                  'за год — за 365 дней) и может не совпадать с суммой месячных нормативов.'), 9, '\\qj',
              space='\\sb120\\sa120')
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
             ('Расчетная температура наружного воздуха для вентиляции: ', '9*', ' °С'),
             ('Температура внутреннего воздуха: ', '10*', ' °С'),
             ('Средняя температура наружного воздуха за отопительный период года обследования: ', '11*',
              ' °С'),
             ('Продолжительность отопительного периода года обследования: ', '12*', ' сут'),
             ('Количество рабочих дней в отопительном периоде: ', '13*', ' сут'),
             ('Кратность воздухообмена: ', '14*', ' 1/ч'),
             ('Количество часов работы вентиляционной системы в сутки: ', '15*', ' ч'),
             ('Расчетная нагрузка на вентиляцию (по удельной вентиляционной характеристике, как в результатах '
              'расчета): ', '16*', ' Гкал/ч'),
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
             ('Расчетная мощность калорифера (с коэффициентом запаса 1,5): ', '27*', ' кВт'),
             ('Мощность калорифера оптимального варианта (при его объеме приточного воздуха, с коэффициентом '
              'запаса 1,5): ', '28*', ' кВт')]
    for text, m, unit in lines:
        b += para(esc(text) + marker(m) + esc(unit), pt, space=sp)
    cell = max(pt - 4, 8)
    b += para(esc('Сравнение вариантов подачи приточного воздуха'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    # Each column as wide as the longest word of its header.
    edges = [1450, 2350, 3300, 4450, 5550, 6880, 7630, 8500, 9350]
    head = ['Вариант', 'Уд. вент. хар-ка', 'Нагрузка, Гкал/ч', 'Мощность калорифера, кВт',
            'Приточный воздух, м³/ч', 'Рециркуляция, м³/ч', 'Общий воздух, м³/ч', 'Расход воды, т/ч',
            'Тепло за период, Гкал']
    b += table_row([esc(h) for h in head], cell, edges, '\\b')
    rows = ['Вентустановки', 'По уд. характеристике', 'Рекомендуемый', 'Оптимальный (по СО2)']
    for i, r in enumerate(rows):
        b += table_row([esc(r), marker('29*') if i == 0 else ''] + [''] * 7, cell, edges)
    b += para(esc('Мощность калорифера и расход воды вентустановок — по их производительности по воздуху, без '
                  'запаса; вариантов 2–4 — с коэффициентом запаса 1,5, поэтому мощность больше нагрузки того же '
                  'варианта (1 Гкал/ч = 1163 кВт), а расход воды больше, чем по этой нагрузке. Общий воздух — приточный воздух варианта и рециркуляционный: '
                  'воздух, необходимый помещениям, или весь приточный, когда его больше. Когда по '
                  'концентрации СО2 требуется больше приточного воздуха, чем по удельной характеристике, строка '
                  '«Оптимальный (по СО2)» повторяет вариант по удельной характеристике (рециркуляция и общий '
                  'воздух в ней — по воздуху, необходимому помещениям). Нагрузка и тепло за период вентустановок — '
                  'по их производительности по воздуху; в отчетах мероприятий В1 и В2 потребление тепла установки '
                  'считается по ее производительности по теплу и может отличаться.'),
              cell, '\\qj', space='\\sb60')
    b += para(esc('Разница между вариантами'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    edges = [2150, 3350, 4500, 5650, 6550, 7450, 8400, 9350]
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
    b += para(esc('Мощности калорифера в разнице — обе с коэффициентом запаса 1,5, у вентустановок тоже: '
                  '1,5 × мощность строки «Вентустановки» таблицы вариантов.'), cell, '\\qj', space='\\sb60')
    b += para(esc('Выводы'), pt, fmt='\\b', space='\\sb240\\sa120')
    # Each conclusion is a whole sentence the report writes: a saving or, where the
    # variant uses more heat, an increase, each under its own name.
    b += para(marker('30*'), pt, '\\qj', space=sp)
    b += para(marker('31*'), pt, '\\qj', space=sp)
    b += para(marker('311*'), pt, '\\qj', space=sp)
    b += para(marker('312*'), pt, '\\qj', space=sp)
    b += para(esc('Фактическое потребление тепла системой вентиляции сопоставлено с расчетным по удельной '
                  'характеристике.'), pt, '\\qj', space=sp, keep=True)
    b += para(marker('32*'), pt, '\\qj', space=sp)
    b += para(marker('321*'), pt, '\\qj', space=sp)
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
                  'воздуха ') + marker('8*') + esc(' °С, средняя температура наружного воздуха за отопительный период по климатическим данным ') + marker('9*')
              + esc(' °С.'), pt, space=sp)
    b += para(esc('Снижение производительности, %: ') + marker('10*'), pt, space=sp)
    # By the heat capacity: "Вентиляция" takes the units' heat by their air capacity.
    b += para(esc('Потребление тепла установкой по ее производительности по теплу за период до внедрения: ')
              + marker('11*') + esc(' Гкал.'), pt, space=sp)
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
    b += payback_block(pt, sp, with_capital=True)
    return document('Мероприятие_В2', b)


def valves(pt):
    """The thermostatic-valve measure report otch18.rtf: the inputs table 1* (two
    columns, rows added below), the pump 12* ... 23* with its picture 22*, the saving
    24* ... 34*, the cost table 50* (four columns, the total in the row below the
    rows written), the economics 51* ... 74* and the cash-flow chart 75*."""
    sp = '\\sa120'
    b = para(esc('Мероприятие Г2. Установка терморегулирующих клапанов и циркуляционного насоса '
                  'с электронным управлением'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Термостатические балансировочные клапаны на циркуляционных стояках системы ГВС '
                  'поддерживают заданную температуру воды в каждом стояке и позволяют снизить температуру '
                  'горячей воды без ухудшения ее качества у потребителей. Циркуляционный насос с электронным '
                  'управлением подстраивает напор под переменный расход циркуляции.'), pt, '\\qj', space=sp)
    b += para(esc('Исходные данные для расчета'), pt, '\\qc', '\\b', '\\sb120\\sa120')
    edges = [6800, 9300]
    b += table_row([esc('Параметр'), esc('Значение')], pt, edges, '\\b')
    b += table_row([marker('1*'), ''], pt, edges)
    b += para(esc('Подбор циркуляционного насоса'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    b += para(esc('Длина самой неблагоприятной линии системы ГВС ') + marker('12*') + esc(' м; напор насоса '
                  '(30 м на 1 км линии) ') + marker('13*') + esc(' м.'), pt, '\\qj', space=sp)
    b += para(esc('Расход циркуляции ') + marker('131*') + esc(' м³/ч.'), pt, '\\qj', space=sp)
    b += para(esc('Рабочая точка насоса: расход ') + marker('14*') + esc(' м³/ч, напор ') + marker('15*')
              + esc(' м.'), pt, '\\qj', space=sp)
    b += para(esc('Выбран насос ') + marker('18*') + esc(' стоимостью ') + marker('21*') + esc(' руб.'), pt,
              '\\qj', space=sp)
    b += para(marker('22*'), pt, '\\qc', keep=True)
    b += para(esc('Характеристика насоса ') + marker('23*'), pt, '\\qc', space=sp)
    b += para(esc('Расчет экономии'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    b += para(esc('Нормативное потребление тепловой энергии на ГВС ') + marker('24*') + esc(' Гкал.'), pt,
              '\\qj', space=sp)
    b += para(marker('25*'), pt, '\\qj', space=sp)
    b += para(esc('При потреблении ') + marker('30*') + esc(' Гкал снижение температуры горячей воды дает '
                  'экономию ') + marker('31*') + esc(' Гкал, работа насоса с электронным управлением и '
                  'балансировка стояков — еще 8,4 %, или ') + marker('311*') + esc(' Гкал; всего ')
              + marker('312*') + esc(' Гкал в год.'), pt, '\\qj', space=sp)
    b += alternatives_note(pt, sp)
    b += para(esc('При тарифе ') + marker('32*') + esc(' руб./Гкал экономия составит ') + marker('33*')
              + esc(' руб. в год.'), pt, '\\qj', space=sp)
    b += para(esc('Количество устанавливаемых клапанов: ') + marker('34*') + esc(' шт.'), pt, '\\qj', space=sp)
    b += para(esc('Капитальные затраты'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    edges = [4600, 5800, 7500, 9300]
    b += table_row([esc('Наименование'), esc('Кол-во, шт.'), esc('Цена, руб.'), esc('Стоимость, руб.')], pt,
                   edges, '\\b')
    b += table_row([marker('50*'), '', '', ''], pt, edges)
    b += table_row([esc('ИТОГО'), '', '', ''], pt, edges, '\\b')
    b += para(esc('Затраты на мероприятие: ') + marker('51*') + esc(' тыс. руб.'), pt, space='\\sb120\\sa120')
    b += para(marker('52*'), pt, '\\qj', space=sp)  # said when the pump's price is not given
    b += payback_block(pt, sp)
    return document('Мероприятие_G2', b)


def heating(pt):
    """The heating-analysis report otch14.rtf: markers 4* ... 98* with 5*, 13* and
    31* twice each, the monthly tables 40*, 06*, 08*, 95* (3 x 10, filled column by
    column), the charts 41*, 07*, 09*, 094*, 96*, the variants 11* (4 x 5), the saving
    components 12* (4 x 2) and the loads in both units 13* (4 x 4)."""
    sp = '\\sa120'
    small = max(pt - 4, 9)
    months = ['Янв.', 'Февр.', 'Март', 'Апр.', 'Май', 'Сент.', 'Окт.', 'Нояб.', 'Дек.', 'За период']
    # The first column as wide as "Скорректированное", the months in what is left
    # and the period column as wide as "период".
    month_edges = [1800 + 730 * (i + 1) for i in range(9)]
    month_edges = [1800] + month_edges + [9350]

    def heading(text):
        return para(esc(text), pt, fmt='\\b', space='\\sb240\\sa120')

    def line(*parts):
        """Text and markers in turn: ('текст ', '1*', ' единицы', ...)."""
        out = ''
        for k, part in enumerate(parts):
            out += marker(part) if k % 2 == 1 else esc(part)
        return para(out, pt, '\\qj', space=sp)

    def monthly(mark, caption, series):
        t = para(esc(caption), pt, '\\qc', '\\b', '\\sb120\\sa120')
        t += table_row([esc('Показатель')] + [esc(m) for m in months], small, month_edges, '\\b')
        t += table_row([esc('Температура наружного воздуха, °С'), marker(mark)] + [''] * 9, small, month_edges)
        t += table_row([esc(series)] + [''] * 10, small, month_edges)
        t += table_row([esc('Фактическое потребление, Гкал')] + [''] * 10, small, month_edges)
        t += para(esc('Месяцы без потребления тепловой энергии (в таблице 0) в расчет не входят.'), small,
                  '\\ql', '\\i', '\\sb60\\sa120')
        return t

    def chart(mark, caption):
        return captioned_picture(caption, mark, pt)

    def fixed(mark, head, rows, edges):
        t = table_row([esc(h) for h in head], small, edges, '\\b')
        for k, r in enumerate(rows):
            t += table_row([esc(r), marker(mark) if k == 0 else ''] + [''] * (len(head) - 2), small, edges)
        return t

    b = para(esc('Анализ работы системы отопления за год обследования'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += heading('1. Исходные данные')
    b += line('Тип здания: ', '4*', '.')
    b += line('Объем здания по наружному обмеру: ', '5*', ' м³.')
    b += line('Расчетная температура наружного воздуха: ', '13*', ' °С.')
    b += line('Расчетная температура внутреннего воздуха: ', '14*', ' °С.')
    b += line('Продолжительность отопительного периода года обследования: ', '15*',
              ' сут; средняя температура наружного воздуха за этот период: ', '16*', ' °С.')
    b += line('Удельная отопительная характеристика по договорной нагрузке: ', '18*', ' ккал/(ч·м³·°С).')
    b += line('Градусо-сутки отопительного периода по СНиП 23-02-2003: ', '19*', ' °С·сут.')
    b += line('Средняя температура наружного воздуха по месяцам года обследования, °С: январь ', '20*',
              ', февраль ', '21*', ', март ', '22*', ', апрель ', '23*', ', май ', '24*', ', сентябрь ', '25*',
              ', октябрь ', '26*', ', ноябрь ', '27*', ', декабрь ', '28*', '.')

    b += heading('2. Нормативное потребление по договорной нагрузке')
    b += line('Договорная нагрузка на отопление (заданная в исходных данных года обследования): ', '29*',
              ' Гкал/ч.')
    b += line('Нормативное потребление тепловой энергии по договорной нагрузке по месяцам, Гкал: январь ', '31*',
              ', февраль ', '32*', ', март ', '33*', ', апрель ', '34*', ', май ', '35*', ', сентябрь ', '36*',
              ', октябрь ', '37*', ', ноябрь ', '38*', ', декабрь ', '39*', '.')
    b += monthly('40*', 'Таблица 1. Потребление тепловой энергии по договорной нагрузке',
                 'Нормативное потребление по договорной нагрузке, Гкал')
    b += chart('41*', 'Рисунок 1. Нормативное (по договорной нагрузке) и фактическое потребление по месяцам')
    b += line('Перерасход тепловой энергии: ', '42*', ' Гкал, или ', '43*', ' % фактического потребления.')
    b += line('Недорасход тепловой энергии: ', '44*', ' Гкал, или ', '45*', ' % фактического потребления.')
    b += line('Отклонение фактического потребления от нормативного: ', '46*', ' Гкал, или ', '47*', ' %.')

    b += heading('3. Нормативное потребление при авторегулировании')
    b += line('Расчетная температура наружного воздуха ', '01*',
              ' °С, средняя температура наружного воздуха за отопительный период года обследования ', '02*',
              ' °С, расчетная температура внутреннего воздуха ', '03*', ' °С, продолжительность периода ',
              '04*', ' сут; градусо-сутки отопительного периода года обследования: ', '05*', ' °С·сут.')
    b += monthly('06*', 'Таблица 2. Потребление тепловой энергии при авторегулировании',
                 'Нормативное потребление при авторегулировании, Гкал')
    b += chart('07*', 'Рисунок 2. Нормативное (при авторегулировании) и фактическое потребление по месяцам')

    b += heading('4. Потенциал экономии при авторегулировании')
    b += monthly('08*', 'Таблица 3. Потребление тепловой энергии при потенциале авторегулирования',
                 'Потребление при потенциале авторегулирования, Гкал')
    b += chart('09*', 'Рисунок 3. Потребление при потенциале авторегулирования и фактическое по месяцам')
    b += line('Потенциал экономии тепловой энергии при авторегулировании (в точке пересечения кривой экономии '
              'с потенциалом по показателям энергоэффективности): ', '091*', ' Гкал, или ', '092*', ' %.')
    b += chart('094*', 'Рисунок 4. Экономия тепловой энергии в зависимости от степени авторегулирования')
    b += line('Расчетный член модели степени авторегулирования (величина, по которой модель калибрована; '
              'экономия при повышении степени авторегулирования с 0,5 до 1,0 по модели около четырех таких '
              'величин): ', '095*', ' Гкал, или ', '096*', ' % фактического потребления.')

    b += heading('5. Результаты анализа')
    b += line('Фактическое потребление тепловой энергии: ', '1*', ' Гкал.')
    b += line('Потребление при потенциале авторегулирования: ', '2*', ' Гкал.')
    b += line('Перерасход тепловой энергии сверх нормативного потребления при авторегулировании (сумма месячных '
              'превышений): ', '3*', ' Гкал, или ', '31*', ' %.')
    b += line('Фактическая максимальная нагрузка на отопление (по фактической удельной характеристике): ', '5*',
              ' Гкал/ч.')
    b += line('Удельная отопительная характеристика фактическая: ', '6*', ' ккал/(ч·м³·°С), или ', '61*',
              ' Вт/(м³·°С).')
    b += line('Удельная отопительная характеристика при потенциале авторегулирования: ', '7*',
              ' ккал/(ч·м³·°С), или ', '71*', ' Вт/(м³·°С).')
    b += line('Потенциал экономии от устранения разрегулирования системы отопления: ', '8*', ' %.')
    b += line('Потенциал экономии от устранения перетопов (коэффициент эффективности): ', '9*',
              ' % (температура внутреннего воздуха расчетная ', '91*', ' °С, эффективная ', '92*',
              ' °С; температура наружного воздуха расчетная ', '93*',
              ' °С, средняя за отопительный период по климатическим данным ', '94*', ' °С).')
    b += line('Общий потенциал экономии тепловой энергии: ', '10*', ' %.')
    b += monthly('95*', 'Таблица 4. Скорректированное потребление тепловой энергии',
                 'Скорректированное потребление, Гкал')
    b += chart('96*', 'Рисунок 5. Скорректированное и фактическое потребление по месяцам')
    b += line('Возможная экономия тепловой энергии: ', '97*', ' Гкал, или ', '98*', ' %.')

    variants = ['Фактический', 'Нормативный по договорной нагрузке', 'При потенциале авторегулирования',
                'Скорректированный']
    b += para(esc('Таблица 5. Варианты анализа'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    b += fixed('11*', ['Вариант', 'Потребление, Гкал', 'Максимальная нагрузка, Гкал/ч',
                       'Удельная характеристика, ккал/(ч·м³·°С)', 'Возможная экономия, Гкал',
                       'Возможная экономия, %'], variants, [1950, 3400, 5000, 6750, 8050, 9350])
    # Written by the report when a variant uses more heat than was used: its saving
    # above is negative, and the note names it an increase.
    b += para(marker('110*'), pt, '\\qj', space='\\sb120\\sa120')
    b += para(esc('Таблица 6. Составляющие возможной экономии'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    b += fixed('12*', ['Составляющая', 'Гкал', '%'],
               ['Перерасход тепловой энергии', 'Разрегулирование системы отопления',
                'Перетопы (коэффициент эффективности)', 'Всего'], [4350, 6850, 9350])
    # The total is the actual less the corrected consumption, as in the building
    # calculation; the parts are rounded each on its own.
    b += para(esc('«Всего» в Гкал — фактическое потребление за вычетом скорректированного (общий потенциал — сумма '
                  'составляющих в процентах, взятых с точностью до 0,01 %, как в расчете здания); составляющие '
                  'округлены до 0,1 Гкал каждая, и их сумма может немного отличаться от итога.'), small, '\\ql',
              '\\i', '\\sb60\\sa120')
    b += para(esc('Таблица 7. Максимальные нагрузки и удельные характеристики'), pt, '\\qc', '\\b',
              '\\sb240\\sa120')
    b += fixed('13*', ['Вариант', 'Максимальная нагрузка, Гкал/ч', 'Максимальная нагрузка, МВт',
                       'Удельная характеристика, ккал/(ч·м³·°С)', 'Удельная характеристика, Вт/(м³·°С)'],
               variants, [2550 + 1700 * i for i in range(5)])
    return document('Отопление', b)
# ---- Report documents of the building calculation --------------------------------------

def lines_block(lines, pt, sp='\\sa120'):
    """Paragraphs of (text, marker, unit) triples; a marker may be None."""
    out = ''
    for text, m, unit in lines:
        out += para(esc(text) + (marker(esc(m)) if m else '') + esc(unit), pt, space=sp)
    return out


def heading(text, pt):
    return para(esc(text), pt, '\\qc', '\\b', '\\sb240\\sa120')


def layer_table(m, pt):
    """Header row and the one row of layer 1, the marker in its first cell."""
    edges = [3600, 5400, 7200, 9300]
    cell = max(pt - 2, 9)
    out = table_row([esc(h) for h in ('Материал слоя', 'λ, ккал/(ч·м·°С)', 'δ, м', 'R, м²·ч·°С/ккал')],
                    cell, edges, '\\b')
    out += table_row([marker(m), '', '', ''], cell, edges)
    return out


def measure_economics(pt, marks, picture, tariff_first=False):
    """The economics lines of a measure report: money, tariff, cost, simple payback,
    payback with tariff growth (in `marks` order: money, tariff, cost, simple,
    payback) and the cash-flow chart."""
    money, tariff, cost, simple, payback = marks
    money_line = ('Экономия в денежном выражении: ', money, ' тыс. руб. в год')
    tariff_line = ('Тариф на тепловую энергию: ', tariff, ' руб./Гкал')
    first = [tariff_line, money_line] if tariff_first else [money_line, tariff_line]
    b = heading('Технико-экономическая оценка', pt)
    b += lines_block(first + [('Затраты на внедрение: ', cost, ' тыс. руб.'),
                              ('Простой срок окупаемости: ', simple, ' лет'),
                              ('Срок окупаемости с учетом роста тарифов: ', payback, ' лет')], pt)
    b += captioned_picture('Кумулятивный поток денежных средств:', picture, pt)
    return b


def object_head(pt, title, marks):
    """The object block of measures 4, 5, 6, 7: name, volume, the actual
    characteristic and its maximum load, consumption, settlement."""
    name, vol, q, qd, cons, town = marks
    b = para(esc(title), pt + 2, '\\qc', '\\b', '\\sa240')
    b += lines_block([('Объект: ', name, ''), ('Объем здания: ', vol, ' м³'),
                      ('Удельная отопительная характеристика фактическая: ', q, ' ккал/(м³·ч·°С)'),
                      ('Максимальная нагрузка на отопление по фактической удельной характеристике: ', qd,
                       ' Гкал/ч'),
                      ('Фактическое потребление тепловой энергии за отопительный период: ', cons, ' Гкал'),
                      ('Населенный пункт: ', town, '')], pt)
    return b


def classification(pt):
    """otch1.rtf: markers 1* ... 28*, the layer tables 29*, 30*, 31*, the resistances
    32* ... 37*, the 2 x 4 resistance block 38* and 39* ... 43*."""
    b = para(esc('Классификация здания по энергетической эффективности'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += lines_block([('Условия эксплуатации ограждающих конструкций: ', '1*', ''),
                      ('Зона влажности: ', '2*', ''),
                      ('Класс энергетической эффективности здания до внедрения мероприятий: ', '3*', ''),
                      ('Класс энергетической эффективности здания после утепления и замены окон: ', '4*', '')], pt)
    b += heading('Геометрические характеристики здания', pt)
    b += lines_block([('Объем здания: ', '5*', ' м³'), ('Высота здания: ', '5а*', ' м'),
                      ('Количество этажей: ', '5б*', ''), ('Площадь стен: ', '6*', ' м²'),
                      ('Площадь пола: ', '7*', ' м²'), ('Площадь чердачного перекрытия: ', '8*', ' м²'),
                      ('Площадь окон: ', '9*', ' м²'), ('Площадь дверей: ', '10*', ' м²'),
                      ('Площадь фонарей: ', '11*', ' м²'),
                      ('Общая площадь ограждающих конструкций: ', '12*', ' м²')], pt)
    b += heading('Климатические данные', pt)
    b += lines_block([('Расчетная температура наружного воздуха: ', '13*', ' °С'),
                      ('Расчетная температура внутреннего воздуха: ', '14*', ' °С'),
                      ('Продолжительность отопительного периода года обследования: ', '15*', ' сут'),
                      ('Средняя температура наружного воздуха за отопительный период по климатическим данным: ',
                       '16*', ' °С'),
                      ('Климатический поправочный коэффициент: ', '17*', ''),
                      ('Расчетная удельная отопительная характеристика: ', '18*', ' ккал/(м³·ч·°С)'),
                      ('Градусо-сутки отопительного периода по СНиП 23-02-2003 (по климатической '
                       'продолжительности периода): ', '19*', ' °С·сут')], pt)
    b += para(esc('Средняя температура наружного воздуха по месяцам, °С:'), pt, fmt='\\b', space='\\sa120')
    months = [('январь', '20*'), ('февраль', '21*'), ('март', '22*'), ('апрель', '23*'), ('май', '24*'),
              ('сентябрь', '25*'), ('октябрь', '26*'), ('ноябрь', '27*'), ('декабрь', '28*')]
    b += lines_block([(m + ': ', k, '') for m, k in months], pt, '\\sa60')
    b += heading('Конструкция наружных стен', pt)
    b += layer_table('29*', pt)
    b += heading('Конструкция чердачного перекрытия', pt)
    b += layer_table('30*', pt)
    b += heading('Конструкция перекрытия над подвалом', pt)
    b += layer_table('31*', pt)
    b += heading('Сопротивление теплопередаче ограждающих конструкций, м²·ч·°С/ккал', pt)
    b += lines_block([('Наружные стены: ', '32*', ''), ('Чердачное перекрытие: ', '33*', ''),
                      ('Перекрытие над подвалом: ', '34*', ''), ('Окна: ', '35*', ''),
                      ('Двери: ', '36*', '')], pt)
    b += lines_block([('Трансмиссионный коэффициент теплопередачи здания: ', '37*', ' ккал/(м²·ч·°С)')], pt)
    b += heading('Сравнение с нормируемыми значениями, м²·ч·°С/ккал', pt)
    edges = [3800, 6600, 9300]
    cell = max(pt - 2, 9)
    b += table_row([esc('Конструкция'), esc('Нормируемое'), esc('Фактическое')], cell, edges, '\\b')
    names = ['Наружные стены', 'Окна', 'Чердачное перекрытие', 'Перекрытие над подвалом']
    for i, n in enumerate(names):
        b += table_row([esc(n), marker('38*') if i == 0 else '', ''], cell, edges)
    b += lines_block([('Инфильтрационный коэффициент теплопередачи: ', '39*', ' ккал/(м²·ч·°С)'),
                      ('Приведенный коэффициент теплопередачи: ', '40*', ' ккал/(м²·ч·°С)'),
                      ('Удельная отопительная характеристика по ограждающим конструкциям: ', '41*',
                       ' ккал/(м³·ч·°С)'),
                      ('Нормируемый удельный расход тепловой энергии: ', '42*', ' кДж/(м³·°С·сут)'),
                      ('Нормируемая удельная отопительная характеристика: ', '43*', ' ккал/(м³·ч·°С)')], pt)
    return document('Классификация', b)


def calculation(pt):
    """otch2.rtf: markers 5* ... 39*, the 3 x 10 monthly block 40*, the chart 41*,
    then 42*, 44* and 45*."""
    b = para(esc('Расчет потребления тепловой энергии на отопление'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += lines_block([('Объем здания: ', '5*', ' м³'), ('Высота здания: ', '5а*', ' м'),
                      ('Количество этажей: ', '5б*', '')], pt)
    b += heading('Климатические данные', pt)
    b += lines_block([('Расчетная температура наружного воздуха: ', '13*', ' °С'),
                      ('Температура внутреннего воздуха: ', '14*', ' °С'),
                      ('Расчетная температура внутреннего воздуха: ', '14a*', ' °С'),
                      ('Продолжительность отопительного периода года обследования: ', '15*', ' сут'),
                      ('Средняя температура наружного воздуха за отопительный период по климатическим данным: ',
                       '16*', ' °С'),
                      ('Климатический поправочный коэффициент: ', '17*', '')], pt)
    b += heading('Удельные отопительные характеристики, ккал/(м³·ч·°С)', pt)
    b += lines_block([('По МДС 41-4.2000: ', '18*', ''), ('По ограждающим конструкциям: ', '18a*', ''),
                      ('Расчетная: ', '18b*', '')], pt)
    b += lines_block([('Градусо-сутки отопительного периода по СНиП 23-02-2003 (по климатической '
                       'продолжительности периода): ', '19*', ' °С·сут')], pt)
    b += para(esc('Средняя температура наружного воздуха по месяцам, °С:'), pt, fmt='\\b', space='\\sa120')
    months = [('январь', '20*'), ('февраль', '21*'), ('март', '22*'), ('апрель', '23*'), ('май', '24*'),
              ('сентябрь', '25*'), ('октябрь', '26*'), ('ноябрь', '27*'), ('декабрь', '28*')]
    b += lines_block([(m + ': ', k, '') for m, k in months], pt, '\\sa60')
    # Loads of the characteristics above: neither the contract load nor the one the
    # metered consumption gives.
    b += heading('Максимальная нагрузка на отопление по удельным характеристикам (нормативной и расчетным), Гкал/ч',
                 pt)
    b += lines_block([('По нормативной удельной характеристике МДС 41-4.2000: ', '29*', ''),
                      ('По удельной характеристике ограждающих конструкций: ', '30*', ''),
                      ('По расчетной удельной характеристике: ', '30a*', '')], pt)
    b += para(esc('Потребление тепловой энергии по расчетной удельной характеристике по месяцам, Гкал:'), pt,
              fmt='\\b', space='\\sa120')
    norm = [('январь', '31*'), ('февраль', '32*'), ('март', '33*'), ('апрель', '34*'), ('май', '35*'),
            ('сентябрь', '36*'), ('октябрь', '37*'), ('ноябрь', '38*'), ('декабрь', '39*')]
    b += lines_block([(m + ': ', k, '') for m, k in norm], pt, '\\sa60')
    b += para(esc('Потребление тепловой энергии по месяцам (строки: средняя температура наружного воздуха, °С; '
                  'потребление по расчетной удельной характеристике, Гкал; фактическое потребление, Гкал)'),
              pt, '\\qc', '\\b', '\\sb120\\sa120')
    edges = [930 * (i + 1) for i in range(10)]
    cell = max(pt - 4, 9)
    heads = ['Янв.', 'Февр.', 'Март', 'Апр.', 'Май', 'Сент.', 'Окт.', 'Нояб.', 'Дек.', 'Период']
    b += table_row([esc(m) for m in heads], cell, edges, '\\b')
    b += table_row([marker('40*')] + [''] * 9, cell, edges)
    b += table_row([''] * 10, cell, edges)
    b += table_row([''] * 10, cell, edges)
    b += para(esc('Потребление по расчетной удельной характеристике и фактическое потребление тепловой энергии '
                  'по месяцам:'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('41*'), pt, '\\qc')
    # The calculated-normative characteristic is a property of the building, not a
    # share of the period's heat: it is given without a percentage.
    b += lines_block([('Расчетно-нормативная удельная отопительная характеристика: ', '42*', ' ккал/(м³·ч·°С)')], pt)
    # A sum over the months that used less than their share, not the year's difference:
    # a building that used more than its norm over the year still has such months.
    b += para(esc('Недоотпуск тепловой энергии за отопительный период (сумма месячных недоотпусков против '
                  'потребления по расчетной удельной характеристике в месяцы, когда фактическое потребление '
                  'было меньше; не разность годовых значений): ') + marker('44*') + esc(' Гкал, или ')
              + marker('45*') + esc(' % от фактического потребления'), pt, space='\\sa120')
    return document('Расчет', b)


def automation(pt):
    """otch5.rtf: markers 1* ... 17*, the pump lists 21* and 23* with 22* between,
    the economics 24* ... 31* and the chart 32*."""
    b = para(esc('Мероприятие 3. Автоматизация теплового узла'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += lines_block([('Объект: ', '1*', ''), ('Объем здания: ', '2*', ' м³'),
                      ('Удельная отопительная характеристика фактическая: ', '3*', ' ккал/(м³·ч·°С)'),
                      ('Максимальная нагрузка на отопление по фактической удельной характеристике: ', '4*',
                       ' Гкал/ч'),
                      ('Населенный пункт: ', '5*', '')], pt)
    b += heading('Максимальная нагрузка по фактической удельной характеристике', pt)
    b += para(esc('Qф = ') + marker('6*') + esc(' Гкал/ч = q·V·(tв − tн)·10⁻⁶, где q = ') + marker('7*')
              + esc(' ккал/(м³·ч·°С) — фактическая удельная отопительная характеристика, V = ') + marker('8*') + esc(' м³, tв = ') + marker('9*')
              + esc(' °С, tн = ') + marker('10*') + esc(' °С.'), pt, '\\qj', space='\\sa120')
    b += heading('Расход сетевой воды и коэффициент смешения', pt)
    b += lines_block([('Расход сетевой воды по этой нагрузке: ', '11*', ' т/ч'),
                      ('Температура в подающей линии тепловой сети: ', '12*', ' °С'),
                      ('Температура в обратной линии тепловой сети: ', '13*', ' °С'),
                      ('Коэффициент смешения: ', '14*', '')], pt)
    b += heading('Смесительный насос на перемычке', pt)
    b += lines_block([('Расход насоса на перемычке: ', '15*', ' т/ч (расход сетевой воды ')], pt)
    b = b[:-len('\\par\n')] + marker('16*') + esc(' т/ч, коэффициент смешения ') + marker('17*') + esc(')') + '\\par\n'
    b += para(esc('Насосы для установки на подающей линии:'), pt, fmt='\\b', space='\\sb120\\sa120')
    b += para(marker('21*'), pt)
    b += lines_block([('Расход насоса на подающей линии: ', '22*', ' т/ч')], pt)
    b += para(esc('Насосы для установки на перемычке:'), pt, fmt='\\b', space='\\sb120\\sa120')
    b += para(marker('23*'), pt)
    b += heading('Экономия тепловой энергии', pt)
    b += lines_block([('Фактическое потребление тепловой энергии: ', '24*', ' Гкал'),
                      ('Экономия тепловой энергии: ', '25*', ' Гкал в год'),
                      ('Доля экономии: ', '26*', '')], pt)
    b += measure_economics(pt, ('28*', '27*', '29*', '30*', '31*'), '32*', tariff_first=True)
    return document('Мероприятие 3 Автоматизация теплового узла', b)


def standby(pt):
    """otch6.rtf: markers 01* ... 27* in fill order and the chart 28*."""
    b = object_head(pt, 'Мероприятие 5. Дежурное отопление', ('01*', '02*', '03*', '04*', '041*', '05*'))
    b += heading('Исходные данные', pt)
    b += lines_block([('Температура внутреннего воздуха в рабочее время: ', '1*', ' °С'),
                      ('Температура внутреннего воздуха в нерабочее время: ', '2*', ' °С'),
                      ('Средняя температура наружного воздуха за отопительный период по климатическим данным: ',
                       '4*', ' °С')], pt)
    b += para(esc('Снижение температуры ограничено точкой росы внутреннего воздуха: при температуре ') + marker('41*')
              + esc(' °С (расчетная наружная ') + marker('7*') + esc(' °С) и относительной влажности ') + marker('8*')
              + esc(' % точка росы составляет ') + marker('9*') + esc(' °С.'), pt, '\\qj', space='\\sa120')
    b += lines_block([('Продолжительность отопительного периода года обследования: ', '5*', ' сут, или '),
                      ], pt)
    b = b[:-len('\\par\n')] + marker('6*') + esc(' ч') + '\\par\n'
    b += lines_block([('Время пребывания людей в здании: ', '10*', ' ч'),
                      ('Время работы в режиме дежурного отопления: ', '11*', ' ч')], pt)
    b += heading('Расчет', pt)
    # Not the maximum load "Анализ" prints under the name "по фактическому потреблению"
    # (at the audited year's mean temperature): the audited heat brought to the
    # climate's mean, a figure of this measure only.
    b += lines_block([('Нагрузка на отопление для расчета дежурного отопления (фактическое потребление года '
                       'обследования, отнесенное к средней температуре наружного воздуха за отопительный период '
                       'по климатическим данным): ', '17*', ' Гкал/ч'),
                      ('Потребление тепловой энергии при дежурном отоплении: ', '19*', ' Гкал')], pt)
    b += para(esc('Экономия тепловой энергии: ') + marker('20*') + esc(' − ') + marker('21*') + esc(' = ')
              + marker('22*') + esc(' Гкал, или ') + marker('221*') + esc(' %.'), pt, space='\\sa120')
    b += lines_block([('Превышение фактического потребления над расчетно-нормативным: ', '222*', ' %'),
                      ('Отношение расчетно-нормативного потребления к фактическому: ', '223*', ''),
                      ('Экономия по фактическому потреблению: ', '224*', ' %'),
                      ('Экономия по максимальной нагрузке по фактической удельной характеристике: ', '225*',
                       ' %')], pt)
    b += measure_economics(pt, ('23*', '24*', '25*', '26*', '27*'), '28*')
    return document('Мероприятие 5 Дежурное отопление', b)


def thermal_measure(pt, title, with_coefficient, ratio_text):
    """otch7.rtf (measure 6), otch8.rtf (measure 4, no 3*), otch9.rtf (measure 7):
    markers 01* ... 05*, 1* ... 9* and the chart 10*."""
    b = object_head(pt, title, ('01*', '02*', '03*', '04*', '041*', '05*'))
    b += heading('Экономия тепловой энергии', pt)
    b += lines_block([('Экономия тепловой энергии: ', '1*', ' Гкал в год'),
                      ('Фактическое потребление тепловой энергии: ', '2*', ' Гкал')], pt)
    if with_coefficient:
        b += lines_block([(with_coefficient, '3*', '')], pt)
    b += lines_block([(ratio_text, '4*', '')], pt)
    b += measure_economics(pt, ('5*', '6*', '7*', '8*', '9*'), '10*')
    return document(title, b)


def windows(pt):
    """otch10.rtf: markers 01* ... 05*, 1* ... 13* and the chart 14*."""
    b = para(esc('Мероприятие 2. Замена оконных блоков'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += lines_block([('Площадь заменяемых окон: ', '01*', ' м²'),
                      ('Сопротивление теплопередаче существующих окон: ', '02*', ' м²·ч·°С/ккал'),
                      ('Сопротивление теплопередаче новых стеклопакетов: ', '03*', ' м²·ч·°С/ккал'),
                      ('Населенный пункт: ', '05*', '')], pt)
    b += heading('Экономия за счет снижения трансмиссионных потерь', pt)
    b += para(esc('ΔQт = ') + marker('1*') + esc(' Гкал при температуре внутреннего воздуха ') + marker('2*')
              + esc(' °С, средней температуре наружного воздуха за отопительный период по климатическим данным ')
              + marker('3*')
              + esc(' °С и продолжительности отопительного периода года обследования ') + marker('31*')
              + esc(' сут.'),
              pt, '\\qj', space='\\sa120')
    b += heading('Экономия за счет снижения инфильтрации', pt)
    b += para(esc('ΔQи = ') + marker('4*') + esc(' Гкал; a1 = ') + marker('5*') + esc(', a2 = ') + marker('6*')
              + esc(' при воздухопроницаемости существующих окон ') + marker('7*') + esc(' кг/(м²·ч).'),
              pt, '\\qj', space='\\sa120')
    b += lines_block([('Суммарная экономия тепловой энергии: ', '8*', ' Гкал в год')], pt)
    b += measure_economics(pt, ('9*', '10*', '11*', '12*', '13*'), '14*')
    return document('Мероприятие 2 Замена оконных блоков', b)


def insulation(pt):
    """otch11.rtf: markers 5* ... 19*, the layer tables 29*, 30*, 31* each with its
    insulation 291*, 301*, 311*, 32* ... 49* (38* ... 44* each on a line of its own)
    and the chart 50*."""
    b = para(esc('Мероприятие 1. Утепление ограждающих конструкций'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += heading('Характеристики здания', pt)
    b += lines_block([('Объем здания: ', '5*', ' м³'), ('Высота здания: ', '5а*', ' м'),
                      ('Количество этажей: ', '5б*', ''), ('Площадь стен: ', '6*', ' м²'),
                      ('Площадь пола: ', '7*', ' м²'), ('Площадь чердачного перекрытия: ', '8*', ' м²'),
                      ('Площадь окон: ', '9*', ' м²'), ('Площадь дверей: ', '10*', ' м²'),
                      ('Площадь фонарей: ', '11*', ' м²'),
                      ('Общая площадь ограждающих конструкций: ', '12*', ' м²'),
                      ('Расчетная температура наружного воздуха: ', '13*', ' °С'),
                      ('Расчетная температура внутреннего воздуха: ', '14*', ' °С'),
                      ('Продолжительность отопительного периода года обследования: ', '15*', ' сут'),
                      ('Средняя температура наружного воздуха за отопительный период по климатическим данным: ',
                       '16*', ' °С'),
                      ('Климатический поправочный коэффициент: ', '17*', ''),
                      ('Расчетная удельная отопительная характеристика: ', '18*', ' ккал/(м³·ч·°С)'),
                      ('Градусо-сутки отопительного периода по СНиП 23-02-2003 (по климатической '
                       'продолжительности периода): ', '19*', ' °С·сут')], pt)
    for title, table, extra in (('Наружные стены', '29*', '291*'), ('Чердачное перекрытие', '30*', '301*'),
                                ('Перекрытие над подвалом', '31*', '311*')):
        b += heading(title, pt)
        b += layer_table(table, pt)
        b += lines_block([('Толщина дополнительного утеплителя, м: ', extra, '')], pt)
    b += heading('Сопротивление теплопередаче, м²·ч·°С/ккал', pt)
    b += lines_block([('Наружные стены: ', '32*', ''), ('Чердачное перекрытие: ', '33*', ''),
                      ('Перекрытие над подвалом: ', '34*', ''), ('Окна: ', '35*', ''), ('Двери: ', '36*', '')], pt)
    b += heading('Коэффициенты теплопередачи здания, ккал/(м²·ч·°С)', pt)
    # Before insulation the coefficients and the characteristic are the envelope's;
    # after it they follow the actual characteristic lowered by the saving, whose
    # percentage is taken of the characteristic before insulation (the envelope's and
    # the actual one fall by the same share).
    b += lines_block([('Трансмиссионный до утепления (по ограждающим конструкциям): ', '37*', ''),
                      ('Трансмиссионный после утепления (по фактической удельной характеристике после утепления): ',
                       '38*', ''),
                      ('Инфильтрационный: ', '39*', ''),
                      ('Приведенный до утепления (по ограждающим конструкциям): ', '40*', ''),
                      ('Приведенный после утепления (по фактической удельной характеристике после утепления): ',
                       '401*', ''),
                      ('Удельная отопительная характеристика по ограждающим конструкциям до утепления: ', '41*',
                       ' ккал/(м³·ч·°С)'),
                      ('Удельная отопительная характеристика фактическая после утепления: ', '42*',
                       ' ккал/(м³·ч·°С)'),
                      ('Экономия тепловой энергии (снижение удельной отопительной характеристики, в процентах от '
                       'характеристики до утепления: фактическая и по ограждающим конструкциям снижаются на одну и '
                       'ту же долю): ', '43*', ' %'),
                      ('Экономия тепловой энергии: ', '44*', ' Гкал в год')], pt)
    b += measure_economics(pt, ('45*', '46*', '47*', '48*', '49*'), '50*')
    return document('Мероприятие 1 Утепление здания', b)


def building_reports(pt):
    return {
        'otch1.rtf': classification(pt),
        'otch2.rtf': calculation(pt),
        'otch5.rtf': automation(pt),
        'otch6.rtf': standby(pt),
        'otch7.rtf': thermal_measure(pt, 'Мероприятие 6. Установка термостатических регуляторов',
                                     'Коэффициент использования тепловой энергии отопительных приборов: ',
                                     'Доля экономии тепловой энергии на отопительных приборах до учета '
                                     'коэффициента использования, в долях единицы: '),
        'otch8.rtf': thermal_measure(pt, 'Мероприятие 4. Пофасадное регулирование', None,
                                     'Доля экономии тепловой энергии: '),
        'otch9.rtf': thermal_measure(pt, 'Мероприятие 7. Установка теплоотражающих экранов',
                                     'Доля отопительных приборов с экранами от общего количества: ',
                                     'Доля экономии тепловой энергии на приборах с экранами: '),
        'otch10.rtf': windows(pt),
        'otch11.rtf': insulation(pt),
    }


def closed_scheme(pt):
    """The closed hot-water scheme report otch17.rtf: the saving inputs 1* (two columns),
    the pump 10* ... 23*, the saving 24* ... 34*, the exchangers 35* (two columns), the
    costs 50* (four columns, total below), the economics 51*, 70* ... 74* and the
    cash-flow chart 75*."""
    sp = '\\sa120'
    b = para(esc('Мероприятие Г1. Организация системы горячего водоснабжения по закрытой схеме'),
             pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Перевод системы ГВС на закрытую схему позволяет снизить температуру горячей воды и '
                  'потребление тепловой энергии на горячее водоснабжение.'), pt, '\\qj', space=sp)
    b += para(esc('Исходные данные для расчета экономии'), pt, '\\qc', '\\b', '\\sb120\\sa120')
    edges = [6600, 9300]
    b += table_row([esc('Показатель'), esc('Значение')], pt, edges, '\\b')
    b += table_row([marker('1*'), ''], pt, edges)
    b += para(esc('Подбор циркуляционного насоса'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    b += para(esc('Длина системы ГВС L = ') + marker('10*') + esc(' м; объем циркуляции по длине системы '
                  '(6 л/ч на метр) ') + marker('11*') + esc(' м³/ч.'), pt, '\\qj', space=sp)
    b += para(esc('Длина самой неблагоприятной линии Lн = ') + marker('12*') + esc(' м; требуемый напор насоса ')
              + marker('13*') + esc(' м.'), pt, '\\qj', space=sp)
    # The two figures "по длине системы" differ by the reserve factor 1,5 (6 and 9 l/h
    # a metre); a cubic metre of water is taken as a tonne.
    b += para(esc('Расход циркуляции по длине системы с коэффициентом запаса 1,5 (объем циркуляции × 1,5, '
                  'т. е. 9 л/ч на метр; 1 м³ воды принят за 1 т): ') + marker('14*') + esc(' т/ч; напор: ')
              + marker('15*') + esc(' м; по расходу нагреваемой воды (1,4 × максимальный расход нагреваемой воды): ')
              + marker('16*') + esc(' т/ч.'), pt, '\\qj', space=sp)
    b += para(esc('Расчетный расход циркуляционного насоса (больший из двух расходов): ') + marker('17*')
              + esc(' т/ч. Выбран насос ') + marker('18*') + esc('.'), pt, '\\qj', space=sp)
    b += para(esc('Схема присоединения подогревателей ГВС: ') + marker('19*') + esc(' (схема № ') + marker('20*')
              + esc(').'), pt, '\\qj', space=sp)
    b += para(esc('Фактическая цена насоса: ') + marker('21*') + esc(' руб.'), pt, space=sp)
    b += para(esc('Характеристика насоса:'), pt, fmt='\\b', space='\\sb120\\sa120')
    b += para(marker('22*'), pt, '\\qc', keep=True)
    b += para(esc('Рисунок. Рабочая характеристика насоса ') + marker('23*'), pt, '\\qc', space=sp)
    b += para(esc('Экономия тепловой энергии'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    b += para(esc('Нормативное потребление тепловой энергии на ГВС: ') + marker('24*') + esc(' Гкал. ')
              + marker('25*'), pt, '\\qj', space=sp)
    b += para(esc('При потреблении ') + marker('30*') + esc(' Гкал ожидаемая экономия составит ') + marker('31*')
              + esc(' Гкал; при тарифе ') + marker('32*') + esc(' руб./Гкал это ') + marker('33*') + esc(' руб.'),
              pt, '\\qj', space=sp)
    b += alternatives_note(pt, sp)
    b += para(esc('Подобранные теплообменники для схемы № ') + marker('34*'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    b += table_row([esc('Показатель'), esc('Значение')], pt, edges, '\\b')
    b += table_row([marker('35*'), ''], pt, edges)
    b += para(esc('Капитальные затраты'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    cost_edges = [4600, 5900, 7600, 9300]
    b += table_row([esc('Статья затрат'), esc('Кол-во, шт.'), esc('Цена, руб.'), esc('Стоимость, руб.')], pt,
                   cost_edges, '\\b')
    b += table_row([marker('50*'), '', '', ''], pt, cost_edges)
    b += table_row([esc('ИТОГО'), '', '', ''], pt, cost_edges, '\\b')
    b += para(esc('Капитальные затраты составят ') + marker('51*') + esc(' тыс. руб.'), pt, space='\\sb120\\sa120')
    b += para(marker('52*'), pt, '\\qj', space=sp)  # said when the exchangers' price is not given
    b += payback_block(pt, sp)
    return document('Мероприятие_G1', b)


def mixer_report(pt):
    """The sensor-mixer measure report otch19.rtf: the inputs table 1* (two columns),
    the mixer's picture 2*, markers 3* ... 34*, the cost table 50* (four columns) with
    the total row below it, the economics 51* ... 74* and the cash-flow chart 75*."""
    sp = '\\sa120'
    b = para(esc('Мероприятие Г3. Установка инфракрасных сенсорных смесителей'), pt + 2, '\\qc', '\\b', '\\sa240')
    b += para(esc('Сенсорный (инфракрасный) смеситель подает воду только пока руки находятся в зоне датчика '
                  'и сам смешивает горячую и холодную воду до заданной температуры, поэтому расход горячей воды '
                  'и тепловой энергии на ее подогрев снижается.'), pt, '\\qj', space=sp)
    b += para(esc('Исходные данные'), pt, '\\qc', '\\b', '\\sb120\\sa120')
    edges = [6500, 9300]
    b += table_row([esc('Показатель'), esc('Значение')], pt, edges, '\\b')
    b += table_row([marker('1*'), ''], pt, edges)
    b += para(esc('Выбранный смеситель:'), pt, fmt='\\b', space='\\sb240\\sa120')
    b += para(marker('2*'), pt, '\\qc')
    b += para(marker('3*', '\\b'), pt, '\\qc', space=sp)
    b += para(esc('Потребление тепловой энергии на горячее водоснабжение: ') + marker('24*') + esc(' Гкал. ')
              + marker('25*'), pt, '\\qj', space=sp)
    b += para(esc('Ожидаемая экономия тепловой энергии: ') + marker('30*') + esc(' %, или ') + marker('31*')
              + esc(' Гкал в год.'), pt, '\\qj', space=sp)
    b += alternatives_note(pt, sp)
    b += para(esc('При тарифе ') + marker('32*') + esc(' руб./Гкал экономия составит ') + marker('33*')
              + esc(' руб. в год.'), pt, '\\qj', space=sp)
    b += para(esc('Количество устанавливаемых смесителей: ') + marker('34*') + esc(' шт.'), pt, space=sp)
    b += para(esc('Капитальные затраты'), pt, '\\qc', '\\b', '\\sb240\\sa120')
    edges = [4400, 5600, 7400, 9300]
    b += table_row([esc('Наименование'), esc('Кол-во, шт.'), esc('Цена, руб.'), esc('Стоимость, руб.')], pt, edges,
                   '\\b')
    b += table_row([marker('50*'), '', '', ''], pt, edges)
    b += table_row([esc('ИТОГО'), '', '', ''], pt, edges, '\\b')
    b += para(esc('Капитальные затраты: ') + marker('51*') + esc(' тыс. руб.'), pt, space='\\sb120\\sa120')
    b += payback_block(pt, sp)
    return document('Мероприятие_G3', b)


def measures(pt):
    """The measures report otch3.rtf: the 7-column table 1* (one line per ticked
    measure, then the line of sums and the line of all measures together, cells 3-7
    empty), the histograms 2* ... 6* with their totals, 7* and the class 8*."""
    sp = '\\sa120'
    small = max(pt - 3, 9)
    b = para(esc('Перечень энергосберегающих мероприятий и их технико-экономическая оценка'), pt + 2, '\\qc', '\\b',
             '\\sa240')
    edges = [600, 3250, 4400, 5600, 6700, 7900, 9350]
    head = ['№', 'Мероприятие', 'Экономия, Гкал/год', 'Экономия, тыс. руб./год', 'Экономия, %',
            'Затраты, тыс. руб.', 'Срок окупаемости, лет']
    b += table_row([esc(h) for h in head], small, edges, '\\b')
    b += table_row([marker('1*'), '', '', '', '', '', ''], small, edges)
    b += table_row(['', esc('Итого (сумма по мероприятиям)'), '', '', '', '', ''], small, edges, '\\b')
    b += table_row(['', esc('Все мероприятия совместно'), '', '', '', '', ''], small, edges, '\\b')
    b += captioned_picture('Экономия тепловой энергии в натуральном выражении, Гкал в год:', '2*', pt,
                           '\\sb240\\sa120')
    b += para(esc('Сумма по мероприятиям: ') + marker('21*') + esc(' Гкал; при совместном внедрении: ')
              + marker('22*') + esc(' Гкал.'), pt, space=sp)
    b += captioned_picture('Экономия тепловой энергии, выраженная в процентах:', '3*', pt, '\\sb240\\sa120')
    b += para(esc('Сумма по мероприятиям: ') + marker('31*') + esc(' %; при совместном внедрении: ')
              + marker('32*') + esc(' %.'), pt, space=sp)
    b += captioned_picture('Экономия тепловой энергии в денежном выражении, тыс. руб. в год:', '4*', pt,
                           '\\sb240\\sa120')
    b += para(esc('Сумма по мероприятиям: ') + marker('41*') + esc(' тыс. руб.; при совместном внедрении: ')
              + marker('42*') + esc(' тыс. руб.'), pt, space=sp)
    b += captioned_picture('Затраты на выполнение мероприятий, тыс. руб.:', '5*', pt, '\\sb240\\sa120')
    b += para(esc('Всего затрат: ') + marker('51*') + esc(' тыс. руб.'), pt, space=sp)
    b += captioned_picture('Срок окупаемости мероприятий, лет:', '6*', pt, '\\sb240\\sa120')
    # The unit stands before the values: a payback may read "не окупается" or "более 19".
    b += para(esc('Средний срок окупаемости, лет: ') + marker('61*') + esc('; при совместном внедрении: ')
              + marker('62*') + esc('.'), pt, space=sp)
    # After all the ticked measures together, not after the envelope measures alone
    # (which "Классификация" gives).
    b += para(esc('Удельная отопительная характеристика здания после внедрения всех выбранных мероприятий '
                  '(совместно): ') + marker('7*')
              + esc(' ккал/(м³·ч·°С).'), pt, '\\qj', space='\\sb240\\sa120')
    b += para(esc('Класс энергетической эффективности здания после внедрения всех выбранных мероприятий '
                  '(совместно): ') + marker('8*', '\\b'),
              pt, '\\qj', space=sp)
    return document('Отчет по мероприятиям', b)


def vav(pt):
    """The VAV measure report otch15.rtf: markers 1* ... 10*, the before/after block 11*
    (2 rows x 3 columns), 12* ... 15*, the equipment table 50* growing below its row
    with the total row under it, the drives' costs 511* ... 68* (the exhaust heading
    61* before 611*), the economics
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
                  'воздуха ') + marker('8*') + esc(' °С, средняя температура наружного воздуха за отопительный период по климатическим данным ') + marker('9*')
              + esc(' °С.'), pt, space=sp)
    # By the heat capacity: "Вентиляция" takes the units' heat by their air capacity.
    b += para(esc('Годовое потребление тепла установкой по ее производительности по теплу до внедрения: ')
              + marker('10*') + esc(' Гкал.'), pt, space=sp)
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
    b += para(esc('Затраты на оборудование VAV-системы (итог таблицы): ') + marker('501*') + esc(' тыс. руб.'), pt,
              space='\\sb120\\sa60')
    b += para(esc('Монтаж оборудования VAV-системы (80 % стоимости оборудования): ') + marker('502*')
              + esc(' тыс. руб.'), pt, space='\\sa60')
    b += para(esc('Оборудование VAV-системы с монтажом: ') + marker('51*') + esc(' тыс. руб.'), pt,
              space='\\sa120')
    lines = ['Проектирование (включая разработку МО, ПО)', 'Преобразователь частоты', 'Шкаф силовой (управления)',
             'Кабельная продукция', 'Строительно-монтажные работы', 'Пусконаладочные работы']
    edges = [6000, 9400]
    # The exhaust heading carries a marker of its own: a one-flow scheme takes the
    # heading, the drive's line and its table out.
    for heading, drive, first, total in (('Затраты по установке ЧРП на приточную установку', '511*', 52, '58*'),
                                         ('Затраты по установке ЧРП на вытяжную установку', '611*', 62, '68*')):
        head = marker('61*') + esc(heading) if drive == '611*' else esc(heading)
        b += para(head, pt, '\\qc', '\\b', '\\sb240\\sa120')
        b += para(esc('ЧРП: ') + marker(drive), pt, space=sp, keep=True)
        b += table_row([esc('Статья затрат'), esc('Стоимость, руб.')], cell, edges, '\\b')
        for i, text in enumerate(lines):
            b += table_row([esc(text), marker('%d*' % (first + i))], cell, edges)
        b += table_row([esc('ИТОГО'), marker(total)], cell, edges, '\\b')
    b += payback_block(pt, sp, with_capital=True)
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
        write('%s/%s/otch16.rtf' % (root, folder), auto_control(pt if folder != 'form' else 12))
        write('%s/%s/otch18.rtf' % (root, folder), valves(pt if folder != 'form' else 12))
        write('%s/%s/otch14.rtf' % (root, folder), heating(pt if folder != 'form' else 12))
        for name, text in building_reports(pt if folder != 'form' else 12).items():
            write('%s/%s/%s' % (root, folder, name), text)
        write('%s/%s/otch17.rtf' % (root, folder), closed_scheme(pt if folder != 'form' else 12))
        write('%s/%s/otch19.rtf' % (root, folder), mixer_report(pt if folder != 'form' else 12))
        write('%s/%s/otch3.rtf' % (root, folder), measures(pt if folder != 'form' else 12))
        write('%s/%s/otch15.rtf' % (root, folder), vav(pt if folder != 'form' else 12))
    write('%s/form/primer.rtf' % root, example(12))
