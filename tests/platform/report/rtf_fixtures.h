/*
 * Holds two RTF documents as raw string literals, each paired with the plain text the engine is
 * expected to extract, so tests can check parsing, filling, appending and round-trips against a
 * known result. The RTF delimiter of each raw literal lets backslashes, quotes and braces stand as
 * written. Being inline, each constant is a single object shared by every test file that includes
 * the header. The text constants put \n between paragraphs and table rows and \t between the cells
 * of a row; tests compare them directly with plainText(), alone or joined with other documents'
 * text.
 */
#pragma once
// Small RTF documents written the way the two word processors write them, for the
// engine's tests. Both hold a marker split over two runs, a table and Cyrillic text:
// LibreOffice gives it as \uN with a '?' fallback, Word as \'xx in code page 1251.
#include <QByteArray>
#include <QString>

namespace fixtures {

// LibreOffice (writer's RTF export): no \ansicpg, Western font charsets, text as \uN\'3f,
// runs in {\loch …} groups, the row definition before each row.
inline const QByteArray libreOffice = R"RTF({\rtf1\ansi\deff3\adeflang1025
{\fonttbl{\f0\froman\fprq2\fcharset0 Times New Roman;}{\f1\froman\fprq2\fcharset2 Symbol;}{\f2\fswiss\fprq2\fcharset0 Arial;}{\f3\froman\fprq2\fcharset0 Liberation Serif{\*\falt Times New Roman};}}
{\colortbl;\red0\green0\blue0;\red255\green0\blue0;}
{\stylesheet{\s0\snext0\rtlch\af3\afs24\alang1081 \ltrch\lang1049\langfe2052\hich\af3\loch\widctlpar\hyphpar0\ltrpar\cf0\f3\fs24\lang1049\dbch\af3\langfe2052 Normal;}
{\s20\sbasedon0\snext20\loch\sb0\sa283 Table Contents;}
}{\*\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}{\info{\creatim\yr2024\mo1\dy5\hr10\min0}}{\*\userprops}\deftab709
\hyphauto1\viewscale100
{\*\pgdsctbl
{\pgdsc0\pgdscuse451\pgwsxn11906\pghsxn16838\marglsxn1134\margrsxn1134\margtsxn1134\margbsxn1134\pgdscnxt0 Default Page Style;}}
\formshade\paperh16838\paperw11906\margl1134\margr1134\margt1134\margb1134\sectd\sbknone\sectunlocked1\pgndec\pgwsxn11906\pghsxn16838\marglsxn1134\margrsxn1134\margtsxn1134\margbsxn1134\ftnbj\ftnstart1\ftnrstcont\ftnnar\aenddoc\aftnrstcont\aftnstart1\aftnrlc
{\*\ftnsep\chftnsep}\pgndec\pard\plain \s0\rtlch\af3\afs24\alang1081 \ltrch\lang1049\langfe2052\hich\af3\loch\widctlpar\hyphpar0\ltrpar\cf0\f3\fs24\lang1049\dbch\af3\langfe2052\qc\ltrpar{\loch\b
\u1054\'3f\u1090\'3f\u1095\'3f\u1077\'3f\u1090\'3f}
\par \pard\plain \s0\ltrpar\f3\fs24{\loch
\u1053\'3f\u1072\'3f\u1080\'3f\u1084\'3f\u1077\'3f\u1085\'3f\u1086\'3f\u1074\'3f\u1072\'3f\u1085\'3f\u1080\'3f\u1077\'3f: }{\loch\b\loch
1}{\loch\i\loch
*}{\loch
 \u8212\'3f \u1082\'3f\u1086\'3f\u1085\'3f\u1077\'3f\u1094\'3f}
\par \trowd\trql\trleft-55\ltrrow\trpaddft3\trpaddt55\trpaddfl3\trpaddl55\trpaddfb3\trpaddb55\trpaddfr3\trpaddr55\clbrdrl\brdrs\brdrw2\brdrcf1\clbrdrt\brdrs\brdrw2\brdrcf1\clbrdrb\brdrs\brdrw2\brdrcf1\cellx3210\clbrdrl\brdrs\brdrw2\brdrcf1\clbrdrt\brdrs\brdrw2\brdrcf1\clbrdrb\brdrs\brdrw2\brdrcf1\clbrdrr\brdrs\brdrw2\brdrcf1\cellx9638\pard\plain \s20\loch\sb0\sa283\intbl\ltrpar{\loch
\u1057\'3f\u1083\'3f\u1086\'3f\u1081\'3f}\cell\pard\plain \s20\loch\sb0\sa283\intbl\ltrpar{\loch
\u1058\'3f\u1086\'3f\u1083\'3f\u1097\'3f\u1080\'3f\u1085\'3f\u1072\'3f}\cell\row\pard\trowd\trql\trleft-55\ltrrow\trpaddft3\trpaddt55\trpaddfl3\trpaddl55\trpaddfb3\trpaddb55\trpaddfr3\trpaddr55\clbrdrl\brdrs\brdrw2\brdrcf1\clbrdrb\brdrs\brdrw2\brdrcf1\cellx3210\clbrdrl\brdrs\brdrw2\brdrcf1\clbrdrb\brdrs\brdrw2\brdrcf1\clbrdrr\brdrs\brdrw2\brdrcf1\cellx9638\pard\plain \s20\loch\sb0\sa283\intbl\ltrpar{\loch\b\loch
2}{\loch
*}\cell\pard\plain \s20\loch\sb0\sa283\intbl\ltrpar\rtlch\afs4 \ltrch\loch\fs20\loch
\cell\row\pard\pard\plain \s0\ltrpar\f3\fs24{\loch
\u1050\'3f\u1086\'3f\u1085\'3f\u1077\'3f\u1094\'3f 3*}
\par }
)RTF";
inline const QString libreOfficeText = QString::fromUtf8(
    "Отчет\nНаименование: 1* — конец\nСлой\tТолщина\n2*\t\nКонец 3*");

// Word: \ansicpg1251, Cyrillic font charsets, text as \'xx, run groups with
// \rtlch\fcs1 … \ltrch\fcs0 …, bookmarks, the row definition repeated in a group before
// \row, a picture with its fallback, two sections, theme data after the body.
inline const QByteArray word = R"RTF({\rtf1\adeflang1025\ansi\ansicpg1251\uc1\adeff0\deff0\stshfdbch0\stshfloch0\stshfhich0\stshfbi0\deflang1049\deflangfe1049{\fonttbl{\f0\fbidi \froman\fcharset204\fprq2{\*\panose 02020603050405020304}Times New Roman;}{\f1\fbidi \fswiss\fcharset204\fprq2{\*\panose 020b0604020202020204}Arial;}}
{\colortbl;\red0\green0\blue0;\red255\green0\blue0;}{\*\defchp \f0\fs24\lang1049\langfe1049}{\*\defpap \ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 }\noqfpromote {\stylesheet{\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 \snext0 \sqformat \spriority0 Normal;}{\s1\ql \li0\ri0\sb240\sa60\keepn\widctlpar\wrapdefault\aspalpha\aspnum\faauto\outlinelevel0\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \ab\af1\afs32\alang1025 \ltrch\fcs0 \b\f1\fs32\lang1049\langfe1049\kerning32\cgrid\langnp1049\langfenp1049 \sbasedon0 \snext0 \sqformat heading 1;}{\*\cs10 \additive \ssemihidden Default Paragraph Font;}}
{\*\rsidtbl \rsid1000\rsid2000}{\*\generator Microsoft Word 14.0;}{\info{\title \'ce\'f2\'f7\'e5\'f2}{\author audit}}
\paperw11906\paperh16838\margl1701\margr850\margt1134\margb1134\gutter0\ltrsect \widowctrl\ftnbj\aenddoc\trackmoves0\trackformatting1\formshade\horzdoc\viewkind1\viewscale100\rsidroot1000 \fet0{\*\wgrffmtfilter 2450}\ilfomacatclnup0\ltrpar \sectd \ltrsect\linex0\headery708\footery708\colsx708\endnhere\sectlinegrid360\sectdefaultcl\sftnbj {\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang {\pntxta .}}
\pard\plain \ltrpar\s1\ql \li0\ri0\sb240\sa60\keepn\widctlpar\wrapdefault\aspalpha\aspnum\faauto\outlinelevel0\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \ab\af1\afs32\alang1025 \ltrch\fcs0 \b\f1\fs32\lang1049\langfe1049\kerning32\cgrid\langnp1049\langfenp1049 {\rtlch\fcs1 \af1 \ltrch\fcs0 \insrsid1000 \'ce\'f2\'f7\'e5\'f2}{\rtlch\fcs1 \af1 \ltrch\fcs0 \insrsid1000 \par }
\pard\plain \ltrpar\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 \'ce\'e1\'fa\'e5\'ea\'f2: }{\*\bkmkstart name}{\rtlch\fcs1 \af0 \ltrch\fcs0 \b\insrsid2000 1}{\rtlch\fcs1 \af0 \ltrch\fcs0 \cf2\insrsid2000 *}{\*\bkmkend name}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 \par }
\trowd \irow0\irowband0\ltrrow\ts11\trgaph108\trleft-108\trbrdrt\brdrs\brdrw10 \trbrdrl\brdrs\brdrw10 \trbrdrb\brdrs\brdrw10 \trbrdrr\brdrs\brdrw10 \trbrdrh\brdrs\brdrw10 \trbrdrv\brdrs\brdrw10 \trftsWidth1\trautofit1\trpaddl108\trpaddr108\trpaddfl3\trpaddfr3\tblrsid1000\tblind0\tblindtype3 \clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth1008\clshdrawnil \cellx900\clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4100\clshdrawnil \cellx5000\clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4000\clshdrawnil \cellx9000\pard\plain \ltrpar\ql \li0\ri0\widctlpar\intbl\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\yts11 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 \'b9\cell \'cc\'e0\'f2\'e5\'f0\'e8\'e0\'eb\cell \'d2\'ee\'eb\'f9\'e8\'ed\'e0\cell }\pard\plain \ltrpar\ql \li0\ri0\widctlpar\intbl\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 \trowd \irow0\irowband0\ltrrow\ts11\trgaph108\trleft-108\trbrdrt\brdrs\brdrw10 \trbrdrl\brdrs\brdrw10 \trbrdrb\brdrs\brdrw10 \trbrdrr\brdrs\brdrw10 \trbrdrh\brdrs\brdrw10 \trbrdrv\brdrs\brdrw10 \trftsWidth1\trautofit1\trpaddl108\trpaddr108\trpaddfl3\trpaddfr3\tblrsid1000\tblind0\tblindtype3 \clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth1008\clshdrawnil \cellx900\clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4100\clshdrawnil \cellx5000\clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4000\clshdrawnil \cellx9000\row }\trowd \irow1\irowband1\lastrow \ltrrow\ts11\trgaph108\trleft-108\trftsWidth1\trautofit1\trpaddl108\trpaddr108\tblind0\tblindtype3 \clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth5108\clshdrawnil \cellx5000\clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4000\clshdrawnil \cellx9000\pard\plain \ltrpar\ql \li0\ri0\widctlpar\intbl\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\yts11 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 {\rtlch\fcs1 \af0 \ltrch\fcs0 \b\insrsid1000 \'c8\'f2\'ee\'e3\'ee\cell }{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 \cell }\pard\plain \ltrpar\ql \li0\ri0\widctlpar\intbl\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 \trowd \irow1\irowband1\lastrow \ltrrow\ts11\trgaph108\trleft-108\trftsWidth1\trautofit1\trpaddl108\trpaddr108\tblind0\tblindtype3 \clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth5108\clshdrawnil \cellx5000\clvertalt\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cltxlrtb\clftsWidth3\clwWidth4000\clshdrawnil \cellx9000\row }\pard\plain \ltrpar\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 {\*\shppict{\pict{\*\picprop}\picscalex100\picscaley100\piccropl0\piccropr0\piccropt0\piccropb0\picw26\pich26\picwgoal15\pichgoal15\pngblip\bliptag-1{\*\blipuid 0000}89504e470d0a1a0a}}{\nonshppict{\pict\picscalex100\picscaley100\picw26\pich26\picwgoal15\pichgoal15\wmetafile8\bliptag-1 0100090000}}}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 \sect }\sectd \ltrsect\sbkpage\linex0\headery708\footery708\colsx708\endnhere\sectlinegrid360\sectdefaultcl\sftnbj \pard\plain \ltrpar\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1049\langfe1049\cgrid\langnp1049\langfenp1049 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 \'ca\'ee\'ed\'e5\'f6 3*\par }{\*\themedata 504b0304}{\*\latentstyles\lsdstimax371\lsdlockeddef0{\lsdlockedexcept \lsdqformat1 \lsdpriority0 \lsdlocked0 Normal;}}}
)RTF";
// Plain text expected from word; the break between its two sections is a \n like any paragraph
// break. The \info title, the bookmark, the theme data and the latent styles add no text, and 1*
// reads whole across its two runs. The first row gives three tab-joined cells, and the row
// definition repeated in the group before \row adds nothing; the second row's empty cell leaves a
// tab after Итого. The escaped line comes from the paragraph holding the picture and its fallback.
// Tests replace 1* and 3* here to predict a filled document.
inline const QString wordText = QString::fromUtf8(
    "Отчет\nОбъект: 1*\n№\tМатериал\tТолщина\nИтого\t\n\xEF\xBF\xBC\nКонец 3*");

} // namespace fixtures
