// types.wrong.js - calls that the page's types must refuse, each marked as
// an expected error: `make check-web-types` fails as soon as the types let
// one of them through.
import { say } from '../console/announce.js';
import { t } from '../common/language.js';
import { session } from '../session/session.js';
import { textIn } from '../common/texts.js';

// @ts-expect-error a line is a number
session.line('not a line');
// @ts-expect-error a place is a line and a column
session.textBetween(3, 4);
// @ts-expect-error no text has this name
t('noSuchText');
// @ts-expect-error nor here
say('noSuchText');
// @ts-expect-error a language's table is asked for by a text's name
textIn('ko', 42);
