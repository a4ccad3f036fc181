object PagesPage: TPagesPage
  Left = 0
  Top = 0
  Caption = 'Tabbed pages'
  ClientHeight = 540
  ClientWidth = 792
  object Body: TPanel
    Left = 0
    Top = 0
    Width = 792
    Height = 540
    BevelOuter = bvNone
    Caption = ''
    object Intro: TLabel
      Left = 16
      Top = 12
      Width = 760
      Height = 32
      AutoSize = False
      WordWrap = True
      Caption = 'This panel belongs to the form TPagesPage; the gallery''s sheet borrows it (HostedPanelName = TPagesPage.Body) the first time the sheet shows.'
    end
    object TabsCaption: TLabel
      Left = 16
      Top = 52
      Caption = 'A page control with tabs (Ctrl+Tab, Alt+letter):'
    end
    object Tabs: TKxPageControl
      Left = 16
      Top = 72
      Width = 360
      Height = 220
      ShowTabs = True
      TabOrder = 0
      OnChange = TabsChange
      object GeneralSheet: TKxTabSheet
        Caption = '&General'
        object GeneralText: TLabel
          Left = 12
          Top = 12
          Caption = 'An ordinary page.'
        end
      end
      object MarkedSheet: TKxTabSheet
        Caption = '&Highlighted'
        Highlighted = True
        object MarkedText: TLabel
          Left = 12
          Top = 12
          Caption = 'Its tab is drawn highlighted.'
        end
      end
      object DisabledSheet: TKxTabSheet
        Caption = '&Disabled'
        Enabled = False
        object DisabledText: TLabel
          Left = 12
          Top = 12
          Caption = 'A disabled page: its tab is grey.'
        end
      end
    end
    object NotebookCaption: TLabel
      Left = 400
      Top = 52
      Caption = 'Without tabs: a notebook switched from code (right-click it):'
    end
    object Notebook: TKxPageControl
      Left = 400
      Top = 72
      Width = 360
      Height = 220
      PopupMenu = StepMenu
      TabOrder = 1
      object Step1: TKxTabSheet
        Caption = 'Step 1'
        Color = 15138790
        object Step1Text: TLabel
          Left = 12
          Top = 12
          Caption = 'Step 1 of 3: the notebook shows one page at a time.'
        end
      end
      object Step2: TKxTabSheet
        Caption = 'Step 2'
        Color = 14745599
        object Step2Text: TLabel
          Left = 12
          Top = 12
          Caption = 'Step 2 of 3: no tabs, the whole control is the page.'
        end
      end
      object Step3: TKxTabSheet
        Caption = 'Step 3'
        Color = 15132415
        object Step3Text: TLabel
          Left = 12
          Top = 12
          Caption = 'Step 3 of 3: the next step wraps to the first.'
        end
      end
    end
    object NextStep: TButton
      Left = 400
      Top = 304
      Width = 120
      Height = 28
      Caption = 'Next step'
      TabOrder = 2
      OnClick = NextStepClick
    end
  end
object StepMenu: TPopupMenu
    object StepMenu1: TMenuItem
      Tag = 0
      Caption = 'Step &1'
      Checked = True
      GroupIndex = 1
      RadioItem = True
      OnClick = StepMenuClick
    end
    object StepMenu2: TMenuItem
      Tag = 1
      Caption = 'Step &2'
      GroupIndex = 1
      RadioItem = True
      OnClick = StepMenuClick
    end
    object StepMenu3: TMenuItem
      Tag = 2
      Caption = 'Step &3'
      GroupIndex = 1
      RadioItem = True
      OnClick = StepMenuClick
    end
    object StepMenuLine: TMenuItem
      Caption = '-'
    end
    object StepMenuNext: TMenuItem
      Caption = '&Next step'
      ShortCut = 34
      OnClick = NextStepClick
    end
  end
end
