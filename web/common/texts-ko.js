// texts-ko.js - the page's own texts in Korean: the same entries as
// texts-en.js, each a text or a function of the figures that go into it.
// A whole number with its thousands marked, 40,000, as both languages
// write them (toLocaleString's first call costs a first visit 15 ms).
/** @param {number} value */
const count = value => String(value).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
/** @param {number} n */
const size = n => `${n} \u00d7 ${n}`;
/** @param {number} value */
const bytes = value => value < 1024 ? `${count(value)}바이트`
    : value < 1048576 ? `${(value / 1024).toFixed(1)} KiB`
    : value < 1073741824 ? `${(value / 1048576).toFixed(1)} MiB` : `${(value / 1073741824).toFixed(1)} GiB`;

// The sound that a figure's Korean reading ends with, which chooses the
// particle after it: a vowel (2 이, 4 사, 5 오, 9 구; 조), ㄹ (1 일, 7 칠,
// 8 팔), or another consonant (0 영, 3 삼, 6 육; 십, 백, 천, 만, 억; nan 난). A
// figure with a point or an exponent ends in its last digit, read alone;
// a whole number in the unit of its last digit that is not 0 (20 이십).
const DIGIT_SOUNDS = ['consonant', 'rieul', 'vowel', 'consonant', 'vowel', 'vowel', 'consonant', 'rieul', 'rieul', 'vowel'];
/** @param {string | number} figure @returns {'vowel' | 'rieul' | 'consonant'} */
function lastSound(figure) {
    const digits = String(figure).replace(/[\u2080-\u2089]/g, digit => String(digit.charCodeAt(0) - 0x2080));
    // inf is read 무한대 and nan 난, as the program writes them.
    if (/inf$/i.test(digits))
        return 'vowel';
    const found = /([0-9]+)(?![0-9])(?!.*[0-9])/.exec(digits);
    if (found === null)
        return 'consonant';
    const whole = !/[.eE]/.test(digits) && /^[+-]?[0-9,]*$/.test(digits.replace(/^R/, ''));
    const last = found[1];
    const zeros = whole ? last.length - last.replace(/0+$/, '').length : 0;
    if (zeros === 0 || zeros === last.length)
        return /** @type {'vowel' | 'rieul' | 'consonant'} */ (DIGIT_SOUNDS[Number(last.at(-1))]);
    // 십, 백, 천 and 만 end in a consonant; 조 (10^12), then 경, alone in a vowel.
    return zeros >= 12 && zeros < 16 ? 'vowel' : 'consonant';
}
/**
 * A figure with the particle that its reading takes: 을/를, 이/가, 은/는,
 * 과/와 by a final consonant; 으로/로, whose 로 follows ㄹ too.
 * @param {string | number} figure
 * @param {'을' | '이' | '은' | '과' | '으로'} particle  the particle's form after a consonant
 */
const withParticle = (figure, particle) => {
    const sound = lastSound(figure);
    const after = { 을: '를', 이: '가', 은: '는', 과: '와', 으로: '로' }[particle];
    const consonant = particle === '으로' ? sound === 'consonant' : sound !== 'vowel';
    return `${figure}${consonant ? particle : after}`;
};

// Every entry of the English table, and no other: a text missing here, or
// one more, fails the type check.
/** @satisfies {Record<import('./texts.js').TextKey, import('./texts.js').TextEntry>} */
const korean = {
    languageName: '한국어',
    pageTitle: 'gauss-jordan: 가우스-조르단 소거법의 모든 단계',
    intro: '정사각행렬의 역행렬을 척도 부분 피벗팅을 쓰는 가우스-조르단 소거법으로 구하고, 그 모든 단계를 ' +
           '보여 줍니다: 단위행렬과 나란히 놓은 행렬, 행 교환과 소거가 한 번 끝날 때마다의 두 행렬, 역행렬, ' +
           '그리고 행렬과 역행렬의 곱. 이것은 WebAssembly로 컴파일되어 브라우저에서 실행되는 콘솔 ' +
           '프로그램 그 자체로, 그 출력은 콘솔에서와 한 바이트도 다르지 않습니다.',
    loadFile: '파일 불러오기\u2026',
    sample: '예제',
    undo: '되돌리기',
    ownAside: '문제가 내 파일의 자리를 차지할 때 내 파일을 따로 보관했습니다: 되돌리기로 다시 가져옵니다.',
    sampleReplaced: '예제가 입력하신 행렬을 대신했습니다.',
    replacedInAnotherTab: '다른 탭에서 나중에 한 변경이 이 탭에서 한 변경을 대신했습니다.',
    dataHint: '숫자는 공백으로 구분합니다: 크기 n에는 앞의 n\u00d7n개가 행 순서로 쓰입니다. 프로그램은 크기를 ' +
              '입력할 때마다 파일을 다시 읽으므로, 여기서 고친 내용은 다음 크기부터 반영됩니다. 파일은 다음 ' +
              '방문을 위해 이 브라우저에 보관됩니다.',
    consoleHeading: '콘솔',
    consoleLabel: '콘솔',
    answerLabel: '프롬프트의 입력',
    jump: '이동\u2026',
    findLabel: '세션에서 찾기',
    matchCase: '대소문자 구분',
    previous: '이전',
    next: '다음',
    copyPrintout: '행렬 복사',
    stop: '중지',
    restart: '다시 시작',
    saveUtf8: '이 실행 저장',
    saveCp949: '콘솔 프로그램이 쓰는 바이트로 저장 (코드 페이지 949)',
    consoleHint: '크기를 입력하고 Enter를 누르세요. 한 줄에 여러 크기를 쓰면 프롬프트마다 하나씩 쓰이고, ' +
                 '-1을 입력하면 프로그램이 끝납니다. 콘솔에서 끌어서 선택하고 Ctrl+C로 복사합니다. 콘솔에 ' +
                 '초점이 있으면 Ctrl+A로 세션 전체를 선택합니다. "이 실행 저장"은 그 텍스트를 UTF-8로 ' +
                 '저장하고, 콘솔 프로그램이 쓰는 바이트는 gauss-jordan > report.txt의 바이트와 같습니다.',

    loading: '프로그램을 불러오는 중입니다.',
    running: '프로그램이 실행 중입니다.',
    waiting: '프로그램이 행렬의 크기를 기다립니다: 프롬프트에 입력하고 Enter를 누르세요.',
    ended: status => `프로그램이 끝났습니다 (종료 상태 ${status}).`,
    stopped: '프로그램을 중지했습니다.',
    crashed: message => `프로그램이 멈췄습니다: ${message}`,
    couldNotLoad: (name, status) => `${name}을(를) 불러올 수 없습니다: HTTP ${status}`.trim(),
    dropped: (kept, dropped) => `콘솔은 출력의 마지막 ${kept} MiB만 보관합니다: 이 세션의 처음 ` +
                                `${dropped.toFixed(1)} MiB는 버려졌습니다.`,
    runLine: number => `\u2500\u2500 프로그램을 다시 시작했습니다: 실행 ${number} \u2500\u2500`,

    runEntry: number => `실행 ${number}`,
    reportEntry: (number, n) => n === null ? `보고서 ${number}` : `보고서 ${number} (${size(n)})`,
    sectionEntry: (number, n, title) => `보고서 ${number}${n === null ? '' : ` (${size(n)})`}: ${title}`,
    beforeReports: '첫 보고서 앞',
    inRun: (run, place) => `실행 ${run}, ${place}`,

    searching: query => `\u201c${query}\u201d을(를) 찾는 중\u2026`,
    found: (query, place) => `\u201c${query}\u201d: ${place}.`,
    notFound: (query, backwards) => `\u201c${query}\u201d이(가) ${backwards ? '위에' : '아래에'} 없습니다.`,

    copiedPrintout: (rows, place) => `${count(rows)}행의 행렬을 복사했습니다: ${place}.`,
    noPrintout: '보이는 곳의 맨 위나 그 아래에 행렬이 없습니다.',
    copied: (lines, characters) => `${count(lines)}줄, ${count(characters)}자를 복사했습니다.`,
    tooLongToCopy: selected => `선택한 부분이 ${bytes(selected)}로 클립보드에는 너무 큽니다: 대신 실행을 저장하세요.`,
    saved: (name, length, utf8) => `${name}을(를) 저장했습니다 (${bytes(length)}, ` +
        `${utf8 ? 'UTF-8' : '코드 페이지 949, 콘솔 프로그램의 바이트'}): 브라우저의 다운로드에 있습니다.`,

    reads: (numbers, entries) => {
        const size = Math.floor(Math.sqrt(entries));
        if (numbers === 0)
            return '프로그램은 이 파일에서 숫자를 하나도 읽지 않습니다.';
        return `프로그램은 이 파일에서 숫자 ${count(numbers)}개를 읽습니다: ` +
            (size > 1 ? `크기 ${size}까지의 행렬을 채웁니다.` : `${numbers === 1 ? '이 숫자가' : '첫 숫자가'} 크기 1인 행렬을 채웁니다.`);
    },
    stopsAt: (line, column, character) => `${line}번째 줄 ${column}번째 칸에서 읽기를 멈춥니다: ${character}.`,
    endsAt: (line, column) => `${line}번째 줄 ${column}번째 칸의 바이트 0x1A (Ctrl-Z)에서 데이터가 끝납니다.`,
    restZero: entries => entries === 0 ? '행렬의 모든 원소가 0으로 남습니다.'
        : `${count(entries)}번째 뒤의 원소는 모두 0으로 남습니다.`,
    emptyEntry: (line, column) => `${line}번째 줄 ${column}번째 칸의 숫자 없는 부호나 소수점이 원소 하나를 ` +
                                  '차지하고, 그 원소는 0으로 남습니다.',
    readAsInfinity: (line, column, number) => `${line}번째 줄 ${column}번째 칸의 숫자(${number})는 double이 담을 수 ` +
        '있는 가장 큰 수보다 큽니다: 프로그램은 콘솔에서처럼 이 숫자를 무한대(inf)로 읽고, 이 숫자가 닿는 ' +
        '보고서의 숫자는 모두 inf나 nan이 됩니다.',
    readAsZero: (line, column, number) => `${line}번째 줄 ${column}번째 칸의 숫자(${number})는 double이 담을 수 ` +
        '있는 가장 작은 수보다 0에 가깝습니다: 프로그램은 콘솔에서처럼 이 숫자를 0으로 읽고, 보고서는 이 ' +
        '원소가 0인 것처럼 이어집니다.',
    stopsAtByte: (line, column, value) => `${line}번째 줄 ${column}번째 칸에서 읽기를 멈춥니다: 바이트 ` +
        `0x${value.toString(16).toUpperCase().padStart(2, '0')}은(는) UTF-8이 아닙니다 (파일이 다른 인코딩일 수 있습니다).`,
    meantMinus: '아마 빼기 부호일 것입니다: 대신 - (하이픈-마이너스 키)를 입력하세요.',
    meantDecimalComma: '아마 소수점으로 쓴 쉼표일 것입니다: 프로그램은 1.5처럼 점만 소수점으로 읽습니다.',
    meantCommas: '숫자 사이의 쉼표에서 읽기가 멈춥니다: 숫자는 공백으로 구분하세요.',
    meantFullWidth: '전각 문자입니다: 반각(ASCII)으로 입력하세요.',
    meantWord: '파일에는 숫자만 쓸 수 있습니다: 단어, 글자, 다른 문자에서 읽기가 멈춥니다.',
    meantInfinity: '프로그램은 inf나 nan을 읽지 않습니다: 숫자 자체를 쓰세요.',
    meantHex: '프로그램은 16진수를 읽지 않습니다: 10진수로 쓰세요.',
    meantBom: '이 파일은 UTF-8 바이트 순서 표시(보이지 않는 U+FEFF)로 시작합니다. 그것 없이 저장하거나 ' +
              '여기서 지우세요.',
    meantBomInside: '보이지 않는 UTF-8 바이트 순서 표시입니다. 두 파일을 이어 붙인 자리에 흔히 남습니다. 지우세요.',
    meantSpace: '이 공백은 프로그램이 건너뛰는 공백이 아닙니다: 보통의 공백을 입력하세요.',
    meantOther: '프로그램은 ASCII 숫자, 부호, 소수점, 지수와 공백만 읽습니다.',
    keptFile: '지난 방문 때의 파일로, 이 브라우저에 보관되어 있던 것입니다.',
    updateReady: '이 페이지의 새 버전이 준비되었습니다.',
    reloadForUpdate: '새로 고쳐 새 버전 쓰기',
    notOffline: '이 페이지를 이 브라우저에 보관할 수 없어서, 네트워크 없이는 쓸 수 없습니다.',
    notLasting: '브라우저가 데이터 파일을 계속 보관하겠다고 하지 않았습니다: 저장 공간이 모자라면 지울 수도 있습니다.',
    changedInAnotherTab: '이 페이지의 다른 탭에서 바뀐 파일로, 그 탭에서와 같이 여기에 보여 줍니다.',
    notChecked: '프로그램이 이 파일에서 무엇을 읽는지 페이지가 확인하지 못했습니다. 프로그램은 그래도 파일을 읽으며, ' +
                '읽은 행렬은 보고서에 나옵니다.',

    restOfMatrix: (report, n, entries) => (entries === 0
        ? `${report}: 데이터 파일이 원소를 하나도 주지 않았으므로 행렬 전체가 0입니다.`
        : `${report}: 데이터 파일이 원소 ${count(n * n)}개 중 ${count(entries)}개만 주었으므로 행렬의 나머지는 0입니다.`),
    largeReport: (report, length) => `${report}은(는) 출력이 약 ${bytes(length)}입니다: 시간이 걸리며, 중지로 끝낼 수 있습니다.`,

    moreLines: lines => `\u2026그리고 ${count(lines)}줄이 더 있습니다: Tab으로 콘솔에 가서 한 줄씩 읽거나, ` +
                        '이동을 쓰세요.',

    stepsHeading: '단계',
    stepsIdle: '콘솔에 보고서가 나오면, 이 창은 콘솔 맨 위에 보이는 출력에 대해 엔진이 무엇을 왜 했는지 엔진이 쓴 ' +
               '수로 알려 줍니다.',
    stepsSource: '여기의 모든 수는 엔진이 이 보고서에서 직접 쓴 수입니다.',
    stepPlace: (number, n) => `보고서 ${number} (${size(n)})`,
    stepScales: list => `배율 s: 불러온 행렬의 각 행에서 가장 큰 절댓값으로, 한 번만 구하고 행을 바꿀 때마다 그 행과 ` +
                        `함께 옮겨집니다: ${list}.`,
    stepSearch: k => `${k}열의 피벗 찾기: ${k}행부터 아래로 각 행 r의 측도 |a_r${k}| / s_r를 이 순서로 비교합니다.`,
    stepRowHead: () => '행',
    stepEntryHead: k => `|a_r${k}|`,
    stepScaleHead: () => 's_r',
    stepMeasureHead: () => '측도',
    stepChosen: '(피벗)',
    stepExchange: (k, best, measure, own, exchange) => `${best}행의 측도가 가장 크고 (${measure}), ${k}행 ` +
        `(${own})보다 확실히 크므로 피벗이 됩니다: ${exchange}.`,
    stepKeep: k => `아래의 어느 행도 ${k}행보다 측도가 확실히 크지 않으므로, ${k}행이 피벗을 지키고 행 교환은 ` +
                   '출력되지 않습니다.',
    stepOwnNaN: k => `${k}행은 영행입니다: 그 측도 0/0은 NaN이라 어떤 비교도 넘지 못하므로, 다른 행의 측도와 ` +
                     '관계없이 피벗을 지킵니다.',
    stepTie: (rows, measure, kept) => `${rows}행의 측도도 같습니다 (${measure}): 같으면 위의 행, ${kept}행이 피벗을 지킵니다.`,
    stepNaNBelow: rows => `${rows}행의 측도는 NaN(영행, 0/0)이라 피벗이 되지 않습니다.`,
    stepUnmoved: '배율은 불러온 행의 것이며, 아직 어떤 교환도 옮기지 않았습니다: 지금의 행에서 다시 구하지 않습니다.',
    stepMoved: '배율은 앞선 행 교환에서 그 행과 함께 옮겨졌습니다: 지금의 행에서 다시 구하지 않습니다.',
    stepAfterExchange: exchange => `행 교환 ${exchange} 뒤:`,
    stepForward: (k, name, pivot) => `${k}열의 피벗 ${name} = ${pivot} 아래를 소거합니다. 각 배수는 없앨 원소를 ` +
        '피벗으로 나눈 값입니다:',
    stepBackward: (k, name, pivot) => `전진 단계가 남긴 ${k}열의 피벗 ${name} = ${pivot} 위를 소거합니다. 후진 ` +
        '단계는 피벗을 찾지 않습니다:',
    stepLastColumn: n => `마지막 열인 ${n}열은 피벗을 찾지 않습니다: 전진 단계가 남긴 원소가 그 피벗입니다.`,
    stepNoElimination: n => `크기 ${n}의 행렬은 소거할 것이 없습니다: 피벗 찾기도, 행 교환도, 소거도 없습니다.`,
    stepNoForward: n => `전진 단계, 대각선 아래. 크기 ${n}의 행렬은 소거할 것이 없습니다: 피벗 찾기도, 행 교환도, 소거도 없습니다.`,
    stepNoBackward: n => `후진 단계, 대각선 위. 크기 ${n}의 행렬은 여기서도 소거할 것이 없습니다: 소거가 없습니다.`,
    stepResult: '두 행렬의 각 행을 A의 대각 원소로 나누어, A는 단위행렬이 되고 B는 역행렬이 됩니다:',
    stepCheck: (largest, within) => `여기 출력된 곱 P에서 |P \u2212 I|의 가장 큰 원소는 ${withParticle(largest, '으로')}, 한계 1e-8` +
        `${within ? ' 안에 있습니다' : '을 넘습니다'}.`,
    stepNearlySingular: '행렬이 거의 특이합니다: 출력된 역행렬은 믿을 수 없습니다.',
    stepSingular: '행렬이 특이합니다: 곱에 무한대나 NaN이 있으며, 역행렬은 없습니다.',
    stepZeroPivot: k => `${k}열의 피벗이 0입니다: 이 소거의 모든 배수가 0으로 나누므로, 보고서에서 뒤따르는 ` +
                        '무한대와 NaN은 이 단계에서 나옵니다. 행렬이 특이합니다.',
    stepFromZeroPivot: k => `여기의 무한대와 NaN은 ${k}열의 피벗 0에서 나옵니다: 행렬이 특이합니다.`,
    previousStep: '이전 단계',
    nextStep: '다음 단계',
    copyStep: '단계 복사',
    latexStep: 'LaTeX',
    wholeDoubles: 'double 전체 자릿수',
    stepsHint: '이전 단계와 다음 단계([ 와 ] 키, 빈 프롬프트에서도)는 콘솔을 출력에서 출력으로 옮깁니다. 단계 ' +
               '복사는 단계와 그 출력을 글로 복사하고, LaTeX는 출력을 첨가행렬로, 연산을 그 옆에 복사합니다. 실행 ' +
               '전체를 고르면 둘 다 실행의 모든 단계를 복사합니다. ' +
               'double 전체 자릿수는 각 수를 엔진이 쓴 double 그대로 보여 줍니다.',
    saveSteps: '단계와 함께 저장',
    toldOriginal: number => `보고서 ${number}: 배율.`,
    toldExchange: (k, exchange, pivot) => `${k}열: ${exchange}, 피벗은 ${pivot}행.`,
    toldForward: (k, pivot) => `${k}열: ${pivot}행의 피벗 아래를 소거.`,
    toldBackward: (k, pivot) => `${k}열: ${pivot}행의 피벗 위를 소거.`,
    toldNoElimination: (number, backward) => `보고서 ${number}: ${backward ? '후진' : '전진'} 단계, 소거할 것이 없음.`,
    toldResult: number => `보고서 ${number}: 각 행을 피벗으로 나눔.`,
    toldVerification: number => `보고서 ${number}: 곱의 검산.`,
    columnEntry: (number, n, k, exchange) => `보고서 ${number} (${size(n)}): ${k}열, ` +
        `${exchange === null ? '행 교환 없음' : exchange}`,
    guide: '이 페이지 안내서(영어)',
    panesLabel: '페이지의 부분',
    dataTab: '데이터 파일',
    fractions: '분수',
    fractionsSaid: '분수: 데이터 파일에 쓰인 그대로의 수(0.1은 1/10)로 같은 소거를 정확한 산술로, 프로그램의 행 ' +
                   '교환을 따라 합니다. 여기서 엔진의 실행 밖에서 하는 유일한 계산이며, 이유는 엔진의 double로 ' +
                   '정한 그대로입니다.',
    fractionsInverse: '정확한 분수로 쓴 역행렬:',
    fractionsTooLarge: most => `분수는 크기 ${most}까지만 만듭니다.`,
    fractionsNotPlain: '분수는 15자리까지의 수와 20까지의 지수만 있고 다른 것은 없는 데이터 파일에만 만듭니다.',
    fractionsZeroPivot: k => `정확한 산술에서는 ${k}열의 피벗이 정확히 0입니다: double이 무엇을 주든 행렬은 특이합니다.`,
    fractionsOtherChoice: (k, exact, chosen) => `정확한 산술이라면 ${k}열에서 ${chosen}행이 아니라 ${exact}행을 ` +
                                                '고릅니다: 이 피벗 찾기는 double의 반올림이 정했습니다.',
    wholeRun: '실행 전체',
    copiedSteps: (steps, latex) => `${steps === 1 ? '단계' : `단계 ${count(steps)}개`}를 출력과 함께 ` +
        `${latex ? 'LaTeX' : '글'}로 복사했습니다.`,
    checkHeading: '내 풀이 확인',
    checkIntro: '보이는 단계에서 직접 계산한 수를 넣고 확인을 누르세요 (칸에서 Enter, 글상자에서는 Ctrl+Enter). ' +
                '빈 칸은 확인하지 않습니다. 수는 데이터 파일에서처럼, 또는 5/12 같은 분수, inf, -inf, nan으로 씁니다.',
    checkButton: '확인',
    checkNone: '이 단계에는 쓸 수가 없습니다.',
    checkTooLarge: most => `내 풀이 확인은 크기 ${most}까지만 합니다.`,
    checkNoFile: '이 보고서가 읽은 데이터 파일을 페이지가 알지 못해, 단계를 다시 할 수 없습니다.',
    checkMeasure: row => `${row}의 측도`,
    checkPivotRow: '피벗 행',
    checkPair: '소거 뒤의 두 행렬 (각 행: 왼쪽, 그다음 오른쪽)',
    checkBlockSize: (rows, columns) => `${rows}행, 행마다 수 ${columns}개`,
    checkPairShort: '소거 뒤의 두 행렬',
    checkInverseShort: '역행렬',
    checkDivisor: row => `${withParticle(row, '을')} 나누는 수`,
    checkInverse: '역행렬',
    checkLargest: '|P \u2212 I|의 가장 큰 원소',
    checkRows: (name, wanted, got) => `${name}: ${count(wanted)}행이 있어야 하는데 ${count(got)}행이 있습니다.`,
    checkColumns: (name, row, wanted, got) => `${name}: ${row}행에 수 ${count(wanted)}개가 있어야 하는데 ` +
                                              `${count(got)}개가 있습니다.`,
    checkUnreadable: (name, text) => `${name}: 넣은 값을 수로 읽을 수 없습니다: \u201c${text}\u201d.`,
    checkCharacter: (name, column, character) => `${name}: ${column}번째 글자(${character})를 수의 일부로 읽을 수 ` +
                                                 '없습니다.',
    checkCharacterAt: (name, row, column, character) => `${name}: ${row}행 ${column}번째 글자(${character})를 수의 ` +
                                                        '일부로 읽을 수 없습니다.',
    checkPivotUnreadable: (name, text, n) => `${name}: 넣은 값이 행이 아닙니다: \u201c${text}\u201d. 행의 번호(1부터 ` +
                                             `${n}까지)나 R2 같은 이름을 쓰세요.`,
    checkFrom: '콘솔이 보여 주는, 이 단계 앞의 엔진의 두 행렬에서부터 확인했습니다.',
    checkFromDigits: (digits, chopping) => `엔진이 ${digits}자리 ${chopping ? '버림' : '반올림'}으로 한 실행과, ` +
        '이 단계 앞의 그 두 행렬에서부터 확인했습니다.',
    checkNothing: '먼저 수를 넣으세요: 모든 칸이 비어 있습니다.',
    checkAllMatch: '넣은 수가 모두 맞습니다.',
    checkEntryOf: (name, row, column) => `${name}, ${row}행 ${column}열`,
    checkDiffers: (place, typed, engine) => `처음으로 다른 수: ${place}: 넣은 수는 ${typed}, 엔진의 수는 ${engine}입니다.`,
    checkSlips: slips => `넣은 수는 ${slips.join(', 또는 ')} 이 단계가 주는 수입니다.`,
    checkArithmetic: (name, row, column) => `${name}에서 ${row}행 ${column}열의 원소 하나만 다르고, 어떤 실수로도 ` +
                                            '설명되지 않습니다: 계산 실수입니다.',
    checkNoSlip: '페이지가 아는 실수 중 어느 것도 넣은 수를 설명하지 못합니다: 처음으로 다른 수를 다시 보세요.',
    checkDivideFirst: result => '넣은 수는 어떤 교과서처럼 피벗 행을 먼저 피벗으로 나눕니다. 이 페이지는 프로그램의 순서를 ' +
                                `따릅니다: 각 행은 마지막에, ${result}에서 피벗으로 나눕니다.`,
    slipScalesAgain: '배율을 지금의 행에서 다시 구했을 때',
    slipScalesUnmoved: '행 교환에서 배율을 그 행과 함께 옮기지 않았을 때',
    slipNoAbsolute: '배율이나 측도를 절댓값 없이 구했을 때',
    slipUnscaled: '배율 없이 피벗을 골랐을 때 (가장 큰 |a_rk|)',
    slipRowsAbove: '피벗 행 위의 행까지 찾았을 때',
    slipLowerOfTie: '같은 측도 중 아래 행을 골랐을 때',
    slipSign: '배수의 부호를 바꿨을 때',
    slipUpsideDown: '배수를 거꾸로 구했을 때 (a_kk / a_ik)',
    slipLeftOnly: '연산을 오른쪽 행렬에 하지 않았을 때',
    slipUnexchangedRight: '행 교환을 오른쪽 행렬에 하지 않았을 때',
    arithmetic: '내 풀이 확인의 산술',
    digits: '자릿수',
    digitsDouble: 'double',
    rounding: '반올림',
    chopping: '버림',
    practice: '연습',
    practiceCovered: '연습을 위해 가렸습니다: 이 단계의 수를 확인하거나, 단계를 보이세요.',
    practiceCoverNote: '연습을 위해 가렸습니다:\n이 단계의 수를 확인하거나, 단계를 보이세요.',
    practiceShow: '이 단계 보이기',
    compareHeading: '전략 비교',
    compareIdle: '콘솔에 보고서가 있으면, 그 행렬로 전략들을 비교합니다.',
    compareTooLarge: most => `비교는 크기 ${most}까지만 합니다.`,
    compareEmpty: '크기 0의 행렬은 비교할 것이 없습니다.',
    compareOne: '크기 1의 행렬은 비교할 것이 없습니다: 모든 전략이 그 하나뿐인 원소를 피벗으로 씁니다.',
    compareSingular: '행렬이 특이합니다: 비교할 정확한 역행렬이 없습니다.',
    compareSaid: arithmetic => `같은 행렬을 각 전략으로 ${arithmetic} 소거하고, 각 역행렬 X를 정확한 역행렬과 ` +
        '비교합니다: 가장 큰 상대 오차 |X\u1d62\u2c7c \u2212 A\u207b\u00b9\u1d62\u2c7c| / |A\u207b\u00b9\u1d62\u2c7c|, 데이터 ' +
        '파일에 쓰인 그대로의 A로 정확히 계산한 잔차 \u2016AX \u2212 I\u2016\u221e, 그리고 증가 인자. 연습지에 쓸 행을 ' +
        '고르세요.',
    compareStrategy: '전략',
    comparePivots: '피벗',
    compareError: '가장 큰 상대 오차',
    compareResidual: '\u2016AX \u2212 I\u2016\u221e',
    compareGrowth: '증가 인자',
    compareInverse: '역행렬',
    compareShow: '보기',
    compareHide: '숨기기',
    compareShowInverse: strategy => `${strategy}의 역행렬 보기`,
    compareHideInverse: strategy => `${strategy}의 역행렬 숨기기`,
    comparePivotAt: (row, column) => `${row} (${column}열)`,
    compareInverseOf: strategy => `${strategy}의 역행렬, 콘솔이 프로그램의 것을 쓰듯이:`,
    compareWorksheetOf: strategy => `연습지에 ${strategy}`,
    compareFailed: column => `${column}열에서 피벗 0을 만납니다.`,
    compareParted: column => `전략들은 ${column}열에서 갈립니다 (피벗에 표시).`,
    compareSame: '모든 전략이 같은 피벗을 고릅니다.',
    chartFailed: column => `${column}열에서 피벗 0`,
    compareCondition: value => `\u03ba\u221e(A) = \u2016A\u2016\u221e \u2016A\u207b\u00b9\u2016\u221e = ${value}, 정확한 역행렬로 구함.`,
    compareChartSaid: list => `각 전략의 가장 큰 상대 오차, 1e-17(오차 0)부터 위로(실패한 전략은 맨 위) 로그 눈금: ` +
        `${list.join('; ')}.`,
    arithmeticDouble: '프로그램처럼 IEEE double로',
    arithmeticDigits: (digits, chopping) => `${digits}자리 ${chopping ? '버림' : '반올림'}으로`,
    arithmeticNameDouble: 'IEEE double',
    arithmeticNameDigits: (digits, chopping) => `${digits}자리 ${chopping ? '버림' : '반올림'}`,
    strategyNone: '피벗팅 없음',
    strategyPartial: '부분 피벗팅',
    strategyScaled: '척도 부분 피벗팅',
    strategyComplete: '완전 피벗팅',
    strategyNoneShort: '없음',
    strategyPartialShort: '부분',
    strategyScaledShort: '척도',
    strategyCompleteShort: '완전',
    seed: '시드',
    differing: '전략이 갈리는 행렬',
    differingPut: (n, seed) => `시드 ${withParticle(seed, '으로')} 만든, 전략이 갈리는 크기 ${n}의 행렬이 입력하신 행렬을 ` +
                               '대신했습니다.',
    differingAnswered: (n, seed) => `시드 ${withParticle(seed, '으로')} 만든 크기 ${n}의 행렬을 데이터 파일에 넣고, ` +
                                    `프롬프트에 크기 ${withParticle(n, '을')} 입력했습니다.`,
    differingTypeSize: (n, seed) => `시드 ${withParticle(seed, '으로')} 만든 크기 ${n}의 행렬을 데이터 파일에 넣었습니다. ` +
                                    `보고서를 보려면 프롬프트에 ${withParticle(n, '을')} 입력하세요.`,
    seedRefused: (text, most) => `시드는 0부터 ${most}까지의 정수입니다: \u201c${text}\u201d. 다른 시드를 넣으세요.`,
    differingSize: '크기',
    differingSizeSeed: '시드가 정함',
    printWorksheet: '연습지 인쇄',
    worksheetTitle: (report, n, arithmetic) => `연습지: 보고서 ${report} (${size(n)}), ${arithmetic}`,
    worksheetSeedTitle: (report, n, arithmetic, seed, code) => `연습지: 보고서 ${report} (${size(n)}), 시드 ${seed}, ` +
                                                               `${arithmetic}${code === '' ? '' : `; 문제 코드 ${code}`}`,
    worksheetKey: '답',
    worksheetName: '이름: ______________________',
    worksheetMatrix: '행렬',
    worksheetScales: '배율',
    worksheetSearch: k => `${k}열: 피벗 찾기`,
    worksheetColumn: k => `${k}열: 피벗 아래 소거`,
    worksheetPairAfter: '소거 뒤의 두 행렬:',
    worksheetPivotRow: '피벗 행:',
    worksheetPivotAt: pivot => `피벗 (행과 열): ${pivot}`,
    worksheetFailed: k => `이 전략은 ${k}열에서 피벗 0을 만납니다: 소거를 더 할 수 없어, 연습지는 여기서 끝납니다.`,
    worksheetVerification: '검산',
    worksheetBackward: k => `${k}열: 피벗 위 소거`,
    worksheetDivisors: '나누는 수',
    worksheetInverse: '역행렬',
    sheetHeading: '화면에서 풀기',
    sheetIntro: '보이는 보고서의 풀이 전체를 연습지의 순서대로 한 단계씩 쓰고, 채점을 누르세요. 단계마다 맞음, ' +
                '앞에서 쓴 내 수에서 바르게 이어짐, 처음 틀린 수와 함께 틀림, 또는 빈칸으로 채점합니다. 표에서는 ' +
                '화살표 키로 칸을 옮기고, 여러 행을 붙여 넣으면 붙여 넣은 칸부터 채웁니다. 쓰는 동안 풀이는 이 ' +
                '브라우저에 보관됩니다.',
    sheetRoute: '내 풀이 방법',
    sheetRule: '피벗팅',
    sheetOrder: '나누기',
    sheetOrderLast: '각 행을 마지막에 피벗으로 나눔',
    sheetOrderFirst: '피벗 행을 먼저 나눔',
    sheetArithmetic: name => `산술: ${name} (단계 창의 자릿수).`,
    sheetName: '이름',
    sheetMark: '채점',
    sheetSave: '내 풀이 저장',
    sheetOpen: '풀이 열기\u2026',
    sheetPrint: '내 풀이 인쇄',
    sheetPrintTitle: n => `내 풀이: ${size(n)}`,
    sheetForget: '내 풀이 모두 잊기',
    sheetWhole: k => `${k}열: 피벗 행을 나누고, 그 열을 위아래로 소거`,
    sheetPairAfter: heading => `${heading} 뒤의 두 행렬`,
    sheetCell: (grid, row, column) => `${grid}, ${row}행 ${column}열`,
    sheetSteps: '내 풀이의 단계',
    sheetBack: '이전',
    sheetOn: '다음',
    sheetAt: (k, count) => `${count}단계 중 ${k}단계`,
    sheetStartsFrom: what => `${what}에서 시작합니다:`,
    sheetFromMatrix: '단위행렬 옆에 놓은 행렬',
    sheetFromInverse: '역행렬',
    sheetFromExchanged: (what, a, b) => `${what} (${a} \u2194 ${b} 교환)`,
    sheetNotKept: '이 브라우저는 페이지의 것을 보관하지 않습니다 (저장소가 거부되었거나 가득 찼습니다): 풀이를 잃지 ' +
                  '않으려면 파일로 저장하세요.',
    sheetListed: (n, name, date) => `${size(n)}, ${name}, ${date}`,
    sheetNoName: '이름 없음',
    sheetListedBroken: '읽을 수 없는 보관된 풀이',
    sheetOpenKept: '열기',
    sheetDelete: '지우기',
    sheetKept: '이 브라우저에 보관된 풀이',
    sheetRight: '맞습니다.',
    sheetFollows: '앞에서 쓴 내 수에서 바르게 이어집니다.',
    sheetBlank: '빈칸입니다.',
    sheetWrong: (place, figure) => place === '' ? '틀렸습니다.' : `틀렸습니다: 처음 틀린 곳은 ${place}, 엔진의 수는 ${figure}입니다.`,
    sheetFromYours: '그 앞의 내 수에서부터 확인했습니다.',
    sheetFromEngine: '그 앞의 내 수가 다 쓰이지 않아, 엔진의 수에서부터 확인했습니다.',
    sheetSummary: (right, follows, wrong, blank) => `채점: 맞음 ${count(right)}단계, 내 수에서 이어짐 ` +
        `${count(follows)}단계, 틀림 ${count(wrong)}단계, 빈칸 ${count(blank)}단계.`,
    sheetFirstWrong: (heading, mark) => `처음 틀린 단계: ${heading}. ${mark}`,
    sheetToWrong: '처음 틀린 수로 가기',
    exerciseHeading: '이 문제 나눠 주기',
    exerciseIntro: '링크는 보고 있는 보고서의 문제를 어느 컴퓨터에서나 엽니다: 그 행렬(또는 행렬을 만든 시드), 자릿수, ' +
                   '화면에서 풀기의 경로, 연습. 링크는 문제를 \u201c#\u201d 뒤에 담아, 서버에는 가지 않습니다. 시드로 만든 ' +
                   '행렬에는 소리 내어 읽거나 칠판에 쓸 숫자 코드도 있으며, 문제 열기가 그 코드를 받습니다.',
    exerciseCopyLink: '이 문제의 링크 복사',
    exerciseLink: '링크',
    exerciseCodeShown: code => `문제 코드: ${code}`,
    exerciseNoCode: '직접 넣은 행렬에는 링크만 있고 코드는 없습니다: 코드는 시드로 만든 행렬(전략 비교)의 것입니다.',
    exerciseNone: '보고 있는 보고서가 없습니다: 먼저 하나를 실행하세요.',
    exerciseTooLarge: most => `링크는 크기 ${most}까지 담습니다.`,
    exerciseCopied: '링크를 복사했습니다.',
    exerciseCopiedLocal: '링크를 복사했습니다. 이 링크는 이 컴퓨터(로컬 주소)를 가리켜, 이 컴퓨터에서만 열립니다.',
    exerciseCode: '문제 코드',
    exerciseOpen: '문제 열기',
    exercisePut: n => `문제의 행렬(크기 ${n})이 입력하신 행렬을 대신했습니다.`,
    exerciseOpened: n => `문제를 열었습니다: 크기 ${n}의 보고서를 보고 있습니다.`,
    exerciseTypeSize: n => `문제를 열었습니다: 보고서를 보려면 프롬프트에 ${withParticle(n, '을')} 입력하세요.`,
    classSetHeading: '반 전체 연습지 인쇄',
    classSetIntro: '학생마다 연습지 한 장씩, 첫 시드부터 차례로 만든 서로 다른 행렬로, 각각 문제 코드를 제목에 ' +
                   '붙입니다. 그 뒤에 답을 각 코드 아래에 둡니다. 자릿수와 경로의 피벗은 고른 대로입니다.',
    classFirst: '첫 시드',
    classCount: '장 수',
    classSize: '크기',
    classPrint: '반 전체 연습지 인쇄',
    classStop: '멈춤',
    classMaking: '만들고 있는 반 전체 연습지',
    classMade: (made, count) => `연습지 ${count}장 중 ${made}장을 만들었습니다.`,
    classStopped: '반 전체 연습지를 멈췄습니다: 아무것도 인쇄하지 않았습니다.',
    classCountRefused: (text, most) => `반 전체 연습지는 1장부터 ${most}장까지입니다: \u201c${text}\u201d.`,
    classShort: (made, count) => `시드가 다 떨어졌습니다: 연습지 ${count}장 중 ${made}장을 인쇄했습니다.`,
    classSetTitle: (k, count, n, arithmetic, code) => `문제 ${k}/${count} (${size(n)}), ${arithmetic}; 문제 코드 ${code}`,
    backHeading: '돌려받은 풀이',
    backIntro: '반 학생들이 저장한 풀이 파일을 한꺼번에 여세요 (페이지에 놓아도 됩니다): 파일마다 한 줄로 새로 채점하고, ' +
               '줄에서 그 풀이를 엽니다. 표는 학생의 이름을 담고 있어 다시 불러오면 남지 않습니다. CSV로 저장하면 이 ' +
               '컴퓨터에 남습니다. 아무것도 이 컴퓨터를 떠나지 않습니다.',
    backOpen: '풀이 파일 열기\u2026',
    backCsv: 'CSV로 저장',
    backCaption: count => `돌려받은 파일 ${count}개`,
    backStudent: '학생',
    backFile: '파일',
    backExercise: '문제',
    backRoute: '경로',
    backMarked: '맞음 또는 이어짐',
    backFirst: '처음 틀린 단계',
    backFlag: '코드',
    backOpenRow: '열기',
    backOpenName: file => `${file} 열기`,
    backMatrix: n => `${size(n)} 행렬`,
    backCount: (good, steps) => `${steps}단계 중 ${good}`,
    backNone: '없음',
    backWrongAt: (heading, slips) => `${heading}: ${slips.length === 0 ? '내 작업 확인이 아는 실수가 아님' : slips.join(' 또는 ')}`,
    backDiffers: '코드의 문제가 아님',
    backSame: '코드의 문제',
    backNotSheet: reason => `풀이가 아님: ${reason}`,
    backTooMany: (taken, count, most) => `표에는 파일 ${most}개까지 들어갑니다: ${count}개 중 ${taken}개를 읽고, 나머지는 ` +
                                         '읽지 않았습니다.',
    backRead: (count, refused) => `파일 ${count}개를 읽었고, 그중 ${refused}개는 풀이가 아닙니다.`,
    codeNotDigits: '문제 코드는 숫자로만 되어 있습니다 (사이의 빈칸과 하이픈은 괜찮습니다). 아무것도 열지 않았습니다.',
    codeLength: (count, wanted) => `이 코드는 ${count}자리입니다: 문제 코드는 ${wanted}자리입니다. 아무것도 열지 않았습니다.`,
    codeCheck: '이 코드는 페이지가 만든 것이 아닙니다: 숫자 하나가 틀렸거나 두 숫자가 바뀌었습니다. 아무것도 열지 ' +
               '않았습니다.',
    codeVersion: version => `이 코드는 이 페이지가 모르는 버전 ${version}의 것입니다: 더 새 페이지가 만들었습니다. ` +
                            '아무것도 열지 않았습니다.',
    linkTooLong: kib => `이 링크의 문제는 ${kib} KiB보다 깁니다. 어떤 문제도 그만큼 길지 않습니다. 아무것도 바꾸지 ` +
                        '않았습니다.',
    linkMalformed: '이 링크의 문제를 읽을 수 없습니다: 오는 길에 잘렸거나 바뀌었습니다. 아무것도 바꾸지 않았습니다.',
    linkVersion: version => `이 링크의 문제는 이 페이지가 모르는 버전 \u201c${version}\u201d의 것입니다: 더 새 ` +
                            '페이지가 만들었습니다. 아무것도 바꾸지 않았습니다.',
    linkTooLarge: (n, most) => `이 링크의 행렬은 크기 ${n}입니다: 링크는 크기 ${most}까지 담습니다. 아무것도 바꾸지 ` +
                               '않았습니다.',
    linkNumbers: count => `이 링크의 행렬에는 보통의 수 ${count}개가 없습니다. 아무것도 바꾸지 않았습니다.`,
    sheetOtherRoute: rule => `쓴 피벗 행은 다른 규칙의 것입니다: ${rule}.`,
    sheetPut: n => `연 풀이의 행렬(크기 ${n})이 입력하신 행렬을 대신했습니다.`,
    sheetOpened: n => `크기 ${n}의 풀이를 열고, 그 행렬을 데이터 파일에 넣었습니다. 보고서를 보려면 프롬프트에 ` +
                      `${withParticle(n, '을')} 입력하세요.`,
    sheetPasteCut: '붙여 넣은 것이 표의 가장자리를 넘었습니다: 넘은 부분은 넣지 않았습니다.',
    sheetForgotten: '보관한 풀이를 모두 지웠습니다.',
    droppedMany: (count, name) => `파일 ${count}개를 놓았습니다: 첫 파일 ${name}만 열었습니다.`,
    sheetNewerElsewhere: '이 풀이는 이 탭보다 나중에 다른 탭에서 바뀌었습니다: 다른 탭의 수가 보관되고, 이 탭의 ' +
                         '마지막 변경은 보관되지 않았습니다.',
    sheetFromOtherTab: '이 풀이가 다른 탭에서 바뀌어, 그 수를 여기에 보입니다.',
    sheetTooLarge: (kib, most) => `이 파일은 ${count(kib)} KiB입니다: 풀이 파일은 ${most} MiB까지입니다. 아무것도 ` +
                                  '열지 않았습니다.',
    sheetNotJson: '이 파일은 풀이가 아닙니다: JSON이 아닙니다. 아무것도 열지 않았습니다.',
    sheetForbiddenKey: '이 파일에는 페이지가 파일에서 절대 받지 않는 키가 있습니다. 아무것도 열지 않았습니다.',
    sheetOtherKind: kind => `이 파일은 이 페이지의 풀이가 아닙니다 (종류: \u201c${kind}\u201d). 아무것도 열지 않았습니다.`,
    sheetOtherVersion: (version, mine) => `이 풀이의 판은 \u201c${version}\u201d이고, 페이지가 읽는 판은 ${mine}입니다. ` +
                                          '아무것도 열지 않았습니다.',
    sheetBadSize: (n, most) => `이 풀이의 크기 \u201c${n}\u201d는 1부터 ${most}까지의 정수가 아닙니다. 아무것도 ` +
                               '열지 않았습니다.',
    sheetBadMatrix: '이 풀이에는 행렬이 없습니다. 아무것도 열지 않았습니다.',
    sheetBadRoute: '이 풀이의 방법(피벗팅, 산술, 나누기)을 읽을 수 없습니다. 아무것도 열지 않았습니다.',
    sheetBadFigures: '이 풀이의 수를 읽을 수 없습니다. 아무것도 열지 않았습니다.',
    sheetForeignFigure: (key, n) => `이 풀이에는 그 방법의 크기 ${n} 풀이에 자리가 없는 수 \u201c${key}\u201d가 ` +
                                    '있습니다. 아무것도 열지 않았습니다.',
    sheetLongFigure: (key, most) => `이 풀이의 수 \u201c${key}\u201d는 ${most}자 이하의 글이 아닙니다. 아무것도 ` +
                                    '열지 않았습니다.',
};
export default korean;
